#pragma once
// What the packer says besides its results: refusals, warnings and progress.
// Refusals and warnings go to stderr always; notes and progress only when
// not --quiet.
#include <string>

#include "exit_codes.h"

namespace sfx::packer {

void SetQuiet(bool quiet);
bool Quiet();

// Prints "sfxkit: error: MESSAGE" and gives `code`.
int Refuse(const std::string& message, int code = kExitBadInput);
// Prints "sfxkit: warning: MESSAGE".
void Warn(const std::string& message);
// Prints MESSAGE and a line break on stdout unless quiet.
void Note(const std::string& message);

}  // namespace sfx::packer
