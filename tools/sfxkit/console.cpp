#include "console.h"

#include <cstdio>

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

void Note(const std::string& message) {
  if (!quiet) std::printf("%s\n", message.c_str());
}

}  // namespace sfx::packer
