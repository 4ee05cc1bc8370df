// The one command-line parser of every command: CLI11, with the packer's own
// error style ("sfxkit: error: ..."), a suggestion for a mistyped option or
// command, and the exit codes in --help.
#include <CLI/CLI.hpp>

#include <cstdio>
#include <iostream>
#include <map>
#include <memory>
#include <sstream>

#include "commands.h"
#include "console.h"
#include "exit_codes.h"
#include "near_name.h"
#include "version_text.h"

namespace sfx::packer {
namespace {

std::vector<std::string> OptionNames(const CLI::App& app) {
  std::vector<std::string> names;
  for (const CLI::Option* o : app.get_options()) {
    for (const auto& n : o->get_lnames()) names.push_back("--" + n);
    for (const auto& n : o->get_snames()) names.push_back("-" + n);
  }
  return names;
}

// CLI11's refusals, said as the packer says its own.
int ExplainParseError(const CLI::App& app, const CLI::ParseError& e) {
  const auto used = app.get_subcommands();
  const CLI::App* command = used.empty() ? nullptr : used.front();
  const std::string where = command ? command->get_name() + ": " : std::string();
  const std::string help = command ? "sfxkit " + command->get_name() + " --help" : std::string("sfxkit --help");
  if (dynamic_cast<const CLI::ExtrasError*>(&e) != nullptr) {
    const std::vector<std::string> extras = command && command->remaining_size() ? command->remaining() : app.remaining();
    const std::string typed = extras.empty() ? std::string() : extras.front();
    if (!typed.empty() && typed[0] == '-') {
      const std::string name = typed.substr(0, typed.find('='));
      std::vector<std::string> known = OptionNames(command ? *command : app);
      return Refuse(where + "unknown option '" + name + "'" + DidYouMean(name, known) + " (see " + help + ")");
    }
    return Refuse(where + "unexpected argument '" + typed + "' (see " + help + ")");
  }
  if (command == nullptr && dynamic_cast<const CLI::RequiredError*>(&e) != nullptr) {
    const auto rest = app.remaining();
    if (rest.empty()) return Refuse("give a command (see sfxkit --help)");
    std::vector<std::string> names;
    for (const CLI::App* sub : app.get_subcommands({})) names.push_back(sub->get_name());
    return Refuse("unknown command '" + rest.front() + "'" + DidYouMean(rest.front(), names) +
                  " (see sfxkit --help)");
  }
  return Refuse(where + e.what() + " (see " + help + ")");
}

// `sfxkit --help` lists each command by its one line; the paragraph that
// heads the command's own --help would bury the list.
class CommandListFormatter final : public CLI::Formatter {
 public:
  std::string make_subcommand(const CLI::App* sub) const override {
    const auto summary = summaries_.find(sub->get_name());
    std::stringstream out;
    CLI::detail::format_help(out, sub->get_display_name(true),
                             summary != summaries_.end() ? summary->second : sub->get_description(), column_width_);
    return out.str();
  }
  void Add(const Command& command) { summaries_[command.name] = command.summary; }

 private:
  std::map<std::string, std::string> summaries_;
};

}  // namespace

int RunCommandLine(const Args& args) {
  CLI::App app("sfxkit makes self-extracting installers for Windows software and checks them.", "sfxkit");
  app.require_subcommand(1);
  app.footer(std::string("\n") + kExitCodeTable);
  bool quiet = false;
  app.add_flag("-q,--quiet", quiet, "print only results, warnings and errors: no progress, no notes");
  app.add_flag_callback(
      "--version", [] { throw CLI::CallForVersion(); }, "print the version, the embedded stubs and the salt's fingerprint");
  // Every command is wired the same way: its own --help ends with the exit
  // codes, and the top-level options (--quiet) may follow its name.
  std::map<const CLI::App*, Runner> runners;
  auto list = std::make_shared<CommandListFormatter>();
  app.formatter(list);
  for (const Command* command : {&kBuildCommand, &kInitCommand, &kVerifyCommand, &kInfoCommand, &kListCommand,
                                 &kExtractCommand, &kPreviewCommand, &kNoticesCommand}) {
    list->Add(*command);
    CLI::App* sub = app.add_subcommand(command->name, command->summary);
    if (command->description != nullptr) sub->description(command->description);
    sub->fallthrough();
    sub->footer(std::string("\n") + kExitCodeTable);
    runners[sub] = command->declare(*sub);
  }

  // CLI11 takes the arguments last first.
  std::vector<std::string> reversed(args.rbegin(), args.rend());
  try {
    app.parse(reversed);
  } catch (const CLI::CallForHelp&) {
    std::cout << app.help();
    return kExitOk;
  } catch (const CLI::CallForVersion&) {
    std::cout << VersionText();
    return kExitOk;
  } catch (const CLI::ParseError& e) {
    SetQuiet(quiet);
    return ExplainParseError(app, e);
  }
  SetQuiet(quiet);
  const auto used = app.get_subcommands();
  return runners.at(used.front())();
}

}  // namespace sfx::packer
