/*
 * Runs the command named by the first argument, looked up in a table that also supplies the usage
 * text. The command's return value becomes the exit code.
 */
#include <cstdio>
#include <cstring>
#include <string_view>

#include "commands.h"

namespace {

struct Command {
  const char* name;
  int (*run)(const sfx::packer::Args&);
  const char* summary;
};

constexpr Command kCommands[] = {
    {"build", sfx::packer::CommandBuild, "make an installer (or a bare package block)"},
    {"verify", sfx::packer::CommandVerify, "check an installer the way the installer itself does"},
    {"info", sfx::packer::CommandInfo, "show every setting stored in an installer"},
    {"extract", sfx::packer::CommandExtract, "extract an installer's files (or a ZIP) as the installer does"},
    {"list", sfx::packer::CommandList, "list the entries of an installer's ZIP (or of a ZIP)"},
};

void PrintUsage(std::FILE* to) {
  std::fprintf(to, "usage: sfxkit COMMAND [options]   (sfxkit COMMAND --help for its options)\n\ncommands:\n");
  for (const auto& c : kCommands) std::fprintf(to, "  %-8s %s\n", c.name, c.summary);
}

}  // namespace

int main(int argc, char** argv) {
  // Help that was asked for goes to stdout with code 0; a call without arguments gets the same
  // text on stderr with code 2.
  if (argc < 2 || std::strcmp(argv[1], "--help") == 0 || std::strcmp(argv[1], "-h") == 0) {
    PrintUsage(argc < 2 ? stderr : stdout);
    return argc < 2 ? 2 : 0;
  }
  for (const auto& c : kCommands) {
    // The command sees only what follows its name: "sfxkit list a.zip" passes just "a.zip", and
    // "sfxkit list" an empty range.
    if (std::string_view(argv[1]) == c.name) return c.run(sfx::packer::Args(argv + 2, argv + argc));
  }
  std::fprintf(stderr, "sfxkit: unknown command '%s'\n", argv[1]);
  PrintUsage(stderr);
  return 2;
}
