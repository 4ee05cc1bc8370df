#pragma once
// What the packer says besides its results: refusals, warnings and progress.
// Refusals and warnings go to stderr always; notes and progress only when
// not --quiet.
#include <string>

#include "exit_codes.h"
#include "failure.h"
#include "text/ansi_text.h"

namespace sfx::packer {

void SetQuiet(bool quiet);
bool Quiet();

// Prints "sfxkit: error: " and the failure, and gives its exit code.
int Refuse(const Failure& failure);
// The same for bad input, the packer's refusal of what it was given.
int Refuse(const std::string& message);
// Prints "sfxkit: warning: MESSAGE".
void Warn(const std::string& message);
// Prints "sfxkit: note: MESSAGE" on stderr unless quiet: something the
// packer did on its own that the user should know of.
void Notice(const std::string& message);
// A text of the installer (code page 936, Windows line ends) as the
// packer prints it: UTF-8, its lines ending as every other printed line.
std::string PrintedText(const AnsiText& text);

// Prints MESSAGE and a line break on stdout unless quiet.
void Note(const std::string& message);

}  // namespace sfx::packer
