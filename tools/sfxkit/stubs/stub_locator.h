#pragma once
#include <string>

namespace sfx::packer {

// Path of the stub for `arch` ("x86" or "x64") where an installed packer
// keeps it: next to the sfxkit program, or in ../share/sfxkit beside it.
// Never the tree the packer was built in: a packer on a publisher's machine
// must not pick up whatever lies at its developer's path. Empty when none
// is found.
std::string FindStub(const std::string& arch);

}  // namespace sfx::packer
