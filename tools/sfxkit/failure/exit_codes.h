#pragma once
// The packer's exit codes: what a script calling it may rely on. Commands
// choose them from a failure's kind only (failure.h).
namespace sfx::packer {

inline constexpr int kExitOk = 0;
inline constexpr int kExitDamaged = 1;    // the installer (or archive) is damaged or would refuse to run
inline constexpr int kExitBadInput = 2;   // a refused input or a usage error
inline constexpr int kExitIoFailure = 3;  // reading or writing failed

inline constexpr const char* kExitCodeTable =
    "exit codes:\n"
    "  0  ok\n"
    "  1  the installer is damaged (it would refuse to run, or its archive would not install)\n"
    "  2  bad input: a usage error, a missing file or an input the packer refuses\n"
    "  3  I/O failure: a file that is there could not be read, or an output could not be written\n";

}  // namespace sfx::packer
