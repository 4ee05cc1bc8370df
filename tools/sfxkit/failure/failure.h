#pragma once
// Why a command could not do what it was asked. A failure is given its kind
// where it happens, travels as it is to the command's end, and only there
// becomes the exit code: so every command answers the same situation with
// the same code.
#include <string>

namespace sfx::packer {

enum class FailureKind {
  kDamaged,    // the installer (or its archive) is damaged or would refuse to run
  kBadInput,   // a usage error, or an input the packer refuses (a missing file among them)
  kIoFailure,  // a file that is there could not be read, or an output could not be written
};

struct Failure {
  FailureKind kind = FailureKind::kBadInput;
  std::string message;      // what went wrong, naming the file as the user wrote it
  std::string path;         // the file concerned, when there is one
  std::string systemError;  // the system's reason in words, when it gave one

  static Failure Damaged(std::string message, std::string path = {});
  static Failure BadInput(std::string message, std::string path = {});
  static Failure Io(std::string message, std::string path = {}, std::string systemError = {});

  // The message and, after a colon, the system's reason.
  std::string Text() const;
};

// The exit code of each kind (exit_codes.h).
int ExitCode(FailureKind kind);

// The gravest of two kinds, for a run that met several failures: an I/O
// failure over a damaged installer over bad input.
FailureKind Graver(FailureKind a, FailureKind b);

}  // namespace sfx::packer
