#pragma once
// The packer's commands, in the order `sfxkit --help` lists them, and the
// command line that runs one of them.
#include <string>
#include <string_view>
#include <vector>

#include "command.h"

namespace sfx::packer {

using Args = std::vector<std::string>;

extern const Command kBuildCommand;
extern const Command kInitCommand;
extern const Command kVerifyCommand;
extern const Command kInfoCommand;
extern const Command kListCommand;
extern const Command kExtractCommand;
extern const Command kPreviewCommand;
extern const Command kNoticesCommand;

// What `notices` prints: the notices an installer's publisher ships with it.
std::string_view InstallerNotices();

// The whole command line after the program's name: parses it, runs the
// command and gives the exit code.
int RunCommandLine(const Args& args);

}  // namespace sfx::packer
