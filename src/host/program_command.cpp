#include "host/program_command.h"

#include <vector>

namespace sfx::host {
namespace {

// Where the program part could end: at each blank outside two-byte characters.
std::vector<std::size_t> CandidateEnds(const AnsiText& text) {
  std::vector<std::size_t> ends;
  for (std::size_t i = 0; i < text.size(); i = text::NextCharacter(text, i)) {
    if (text[i] == ' ' && i > 0) ends.push_back(i);
  }
  return ends;
}

bool HasExtension(const AnsiText& path) {
  const int slash = text::FindLast(path, "\\");
  const int dot = text::FindLast(path, ".");
  return dot > slash;
}

bool EndsInExe(const AnsiText& path) {
  if (path.size() < 4) return false;
  AnsiText tail = path.substr(path.size() - 4);
  for (char& c : tail) c = c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
  return tail == ".exe";
}

}  // namespace

ProgramCommand SplitProgramCommand(const AnsiText& commandLine, const IsFileCheck& isFile) {
  if (commandLine.empty()) return {};
  // The whole line first, with ".exe" implied as the system implies it.
  if (isFile(commandLine) || (!HasExtension(commandLine) && isFile(commandLine + ".exe")))
    return {commandLine, {}, true};
  // Then the longest part before a blank that names a program file in
  // full. ".exe" is never implied here: "C:\Program" would then stand for
  // a planted "C:\Program.exe" whenever the real program is missing.
  const std::vector<std::size_t> ends = CandidateEnds(commandLine);
  for (auto it = ends.rbegin(); it != ends.rend(); ++it) {
    const AnsiText program = commandLine.substr(0, *it);
    if (EndsInExe(program) && isFile(program)) return {program, commandLine.substr(*it), true};
  }
  for (const std::size_t end : ends) {
    if (EndsInExe(commandLine.substr(0, end))) return {commandLine.substr(0, end), commandLine.substr(end), false};
  }
  return {commandLine, {}, false};
}

AnsiText QuotedProgramCommand(const AnsiText& commandLine, const IsFileCheck& isFile) {
  if (commandLine.empty() || commandLine.front() == '"') return commandLine;
  const ProgramCommand command = SplitProgramCommand(commandLine, isFile);
  if (!command.found) return "\"" + commandLine + "\"";
  return "\"" + command.program + "\"" + command.arguments;
}

}  // namespace sfx::host
