#pragma once
// The packer's commands. Each Add*Command declares its subcommand and its
// options on the one command-line parser and gives back what runs it once
// the line has been parsed; the runner returns the exit code (exit_codes.h).
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace CLI {
class App;
}

namespace sfx::packer {

using Args = std::vector<std::string>;
using Runner = std::function<int()>;

Runner AddBuildCommand(CLI::App& app);
Runner AddInitCommand(CLI::App& app);
Runner AddVerifyCommand(CLI::App& app);
Runner AddInfoCommand(CLI::App& app);
Runner AddExtractCommand(CLI::App& app);
Runner AddListCommand(CLI::App& app);
Runner AddPreviewCommand(CLI::App& app);
Runner AddNoticesCommand(CLI::App& app);

// What `notices` prints: the notices an installer's publisher ships with it.
std::string_view InstallerNotices();

// The whole command line after the program's name: parses it, runs the
// command and gives the exit code.
int RunCommandLine(const Args& args);

}  // namespace sfx::packer
