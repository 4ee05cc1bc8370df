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
  const std::string utf8 = text::Cp936ToUtf8Lossy(text);
  // One pass: a licence of millions of lines would make erasing each "\r"
  // in place move the rest of the text once per line.
  std::string printed;
  printed.reserve(utf8.size());
  for (std::size_t i = 0; i < utf8.size(); ++i) {
    if (utf8[i] == '\r' && i + 1 < utf8.size() && utf8[i + 1] == '\n') continue;
    printed += utf8[i];
  }
  return printed;
}

void Note(const std::string& message) {
  if (!quiet) std::printf("%s\n", message.c_str());
}

}  // namespace sfx::packer
