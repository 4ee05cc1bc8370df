#pragma once
#include <string>

namespace sfx::packer {

// Path of the stub for `arch` ("x86" or "x64"): next to the sfxkit program,
// in ../share/sfxkit beside it, or in the build tree it came from. Empty
// when none is found.
std::string FindStub(const std::string& arch);

}  // namespace sfx::packer
