#include "host/program_command.h"

#include <vector>

namespace sfx::host {
namespace {

// Ends at a character start of `text`, after every blank and at the end.
std::vector<std::size_t> CandidateEnds(const AnsiText& text) {
  std::vector<std::size_t> ends;
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text::IsLeadByte(text[i])) {
      ++i;
      continue;
    }
    if (text[i] == ' ' && i > 0) ends.push_back(i);
  }
  ends.push_back(text.size());
  return ends;
}

bool HasExtension(const AnsiText& path) {
  const int slash = text::FindLast(path, "\\");
  const int dot = text::FindLast(path, ".");
  return dot > slash;
}

}  // namespace

AnsiText QuotedProgramCommand(const AnsiText& commandLine, const IsFileCheck& isFile) {
  if (commandLine.empty() || commandLine.front() == '"') return commandLine;
  const std::vector<std::size_t> ends = CandidateEnds(commandLine);
  for (auto it = ends.rbegin(); it != ends.rend(); ++it) {
    const AnsiText program = commandLine.substr(0, *it);
    if (isFile(program) || (!HasExtension(program) && isFile(program + ".exe"))) {
      return "\"" + program + "\"" + commandLine.substr(*it);
    }
  }
  return "\"" + commandLine + "\"";
}

}  // namespace sfx::host
