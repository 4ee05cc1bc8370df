/*
 * Turns a command's arguments into named values and positionals in one pass from left to right,
 * checking each name against the command's option table. The first unknown option or missing value
 * is reported through Refuse and ends the parse without a result. PrintHelp formats the same
 * table.
 */
#include "options.h"

#include <cstdio>

namespace sfx::packer {

std::optional<std::string> ParsedOptions::Get(const std::string& name) const {
  const auto it = values.find(name);
  if (it == values.end()) return std::nullopt;
  return it->second;
}

std::optional<ParsedOptions> ParseOptions(const char* command, const Args& args,
                                          const std::vector<OptionSpec>& specs) {
  ParsedOptions out;
  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string& a = args[i];
    if (a == "--help" || a == "-h") {
      out.help = true;
      continue;
    }
    // A lone dash and the empty string count as positional too; the length test also keeps a[1]
    // below in range.
    if (a.size() < 2 || a[0] != '-' || a == "-") {
      out.positional.push_back(a);
      continue;
    }
    // One dash or two are stripped alike: "--level=9" becomes name "level" with inline value "9".
    std::string name = a.substr(a[1] == '-' ? 2 : 1);
    std::optional<std::string> inlineValue;
    if (const auto eq = name.find('='); eq != std::string::npos) {
      inlineValue = name.substr(eq + 1);
      name.resize(eq);
    }
    const OptionSpec* match = nullptr;
    for (const auto& s : specs)
      if (name == s.name) match = &s;
    if (!match) {
      Refuse(std::string(command) + ": unknown option '" + a + "' (see sfxkit " + command + " --help)");
      return std::nullopt;
    }
    if (!match->value) {
      out.values.insert_or_assign(name, std::string(1, '1'));  // a flag
      continue;
    }
    if (inlineValue) {
      out.values[name] = *inlineValue;
    } else if (i + 1 < args.size()) {
      // The next argument is taken even if it starts with a dash, and skipped by the loop. A
      // repeated option keeps its last value.
      out.values[name] = args[++i];
    } else {
      Refuse(std::string(command) + ": option '" + a + "' needs a value");
      return std::nullopt;
    }
  }
  return out;
}

void PrintHelp(const char* usage, const std::vector<OptionSpec>& specs) {
  std::printf("%s\n\noptions:\n", usage);
  for (const auto& s : specs) {
    std::string left = std::string(std::string(s.name).size() == 1 ? "-" : "--") + s.name;
    if (s.value) left += std::string(" ") + s.value;
    std::printf("  %-26s %s\n", left.c_str(), s.help);
  }
}

int Refuse(const std::string& message) {
  std::fprintf(stderr, "sfxkit: error: %s\n", message.c_str());
  return 2;
}

}  // namespace sfx::packer
