/*
 * Formats the packer's messages and turns a failure into its exit code, so a caller can print and
 * return in one statement. The quiet flag is shared by the whole process and silences Notice and
 * Note, but not Refuse or Warn.
 */
#include "console.h"

#include <cstdio>

#include "text/codepage.h"

namespace sfx::packer {
namespace {
bool quiet = false;
}  // namespace

void SetQuiet(bool q) { quiet = q; }
bool Quiet() { return quiet; }

int Refuse(const Failure& failure) {
  std::fprintf(stderr, "sfxkit: error: %s\n", failure.Text().c_str());
  return ExitCode(failure.kind);
}

int Refuse(const std::string& message) { return Refuse(Failure::BadInput(message)); }

void Warn(const std::string& message) { std::fprintf(stderr, "sfxkit: warning: %s\n", message.c_str()); }

void Notice(const std::string& message) {
  if (!quiet) std::fprintf(stderr, "sfxkit: note: %s\n", message.c_str());
}

std::string PrintedText(const AnsiText& text) {
  std::string printed = text::Cp936ToUtf8Lossy(text);
  // Erasing the CR leaves its LF at `at`, where the search resumes: "a\r\nb" matches at 1 and
  // becomes "a\nb". A lone CR stays.
  for (std::size_t at = printed.find("\r\n"); at != std::string::npos; at = printed.find("\r\n", at))
    printed.erase(at, 1);
  return printed;
}

void Note(const std::string& message) {
  if (!quiet) std::printf("%s\n", message.c_str());
}

}  // namespace sfx::packer
