#pragma once
// What every command is to the one command-line parser, and the arguments
// most of them share, declared once so that each command says only what
// is its own.
#include <functional>
#include <memory>
#include <string>

#include "failure.h"

namespace CLI {
class App;
}

namespace sfx::packer {

// Runs a command once its line has been parsed; gives the exit code
// (exit_codes.h).
using Runner = std::function<int()>;

// A subcommand: its name, its line in `sfxkit --help`, the paragraph that
// heads its own --help (nullptr for none), and what declares its arguments
// on its parser and gives back what runs it once the line has been parsed.
struct Command {
  const char* name;
  const char* summary;
  const char* description;
  Runner (*declare)(CLI::App& sub);
};

// The file an inspecting command reads and, where it can print a JSON
// document instead of lines, whether it was asked to.
struct FileRequest {
  std::string file;
  bool json = false;

  // The failure said on stderr and, when JSON was asked for, as the document
  // printed instead of the command's own; gives the exit code.
  int Refuse(const Failure& failure) const;
};

enum class JsonOutput { kNone, kOffered };

// The required FILE argument (described by `help`) and, when offered,
// --json, bound to `r`.
void AddFileArguments(CLI::App& sub, FileRequest& r, const char* help, JsonOutput json);

// A request of the command's own type (a FileRequest, or one built on it)
// with its shared arguments declared.
template <class Request>
std::shared_ptr<Request> FileArguments(CLI::App& sub, const char* help, JsonOutput json) {
  auto r = std::make_shared<Request>();
  AddFileArguments(sub, *r, help, json);
  return r;
}

}  // namespace sfx::packer
