#pragma once
// A small option parser for the packer's commands: "--name VALUE",
// "--name=VALUE", flags, and positional arguments, with the help text kept
// beside each option so --help always lists all of them.
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "commands.h"

namespace sfx::packer {

struct OptionSpec {
  const char* name;   // without the leading dashes
  const char* value;  // placeholder for the help text; nullptr for a flag
  const char* help;
};

struct ParsedOptions {
  std::map<std::string, std::string> values;
  std::vector<std::string> positional;
  bool help = false;

  bool Has(const std::string& name) const { return values.count(name) != 0; }
  std::optional<std::string> Get(const std::string& name) const;
};

// nullopt after printing a one-line error for an unknown option or a
// missing value.
std::optional<ParsedOptions> ParseOptions(const char* command, const Args& args,
                                          const std::vector<OptionSpec>& specs);

void PrintHelp(const char* usage, const std::vector<OptionSpec>& specs);

// Prints "sfxkit: error: MESSAGE" and gives the refusal exit code 2.
int Refuse(const std::string& message);

}  // namespace sfx::packer
