#pragma once
// The project file (sfxkit.toml): every option of `sfxkit build` under its
// command-line name, kept in the publisher's repository.
#include <string>
#include <vector>

#include "build_request.h"

namespace sfx::packer {

// Fills the fields of `request` that the command line left empty from the
// TOML file at `path`; paths in it are taken relative to its folder. Gives
// every problem found ("FILE:LINE:COLUMN: ..."), none when all is well.
std::vector<std::string> MergeProjectFile(const std::string& path, BuildRequest& request);

// A commented example project file, as `sfxkit init` writes it.
std::string ExampleProjectFile();

}  // namespace sfx::packer
