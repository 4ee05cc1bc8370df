#pragma once
// Checks made before anything is zipped or packed, each finding every
// problem of its input so that the publisher sees all of them in one run.
// Problems go to `errors` (the build is refused), doubts to `warnings`.
#include <string>
#include <vector>

#include "failure.h"
#include "text/ansi_text.h"

namespace sfx::packer {

// Empty when the name can name a folder and a shortcut; else why not.
std::string CheckSoftwareName(const AnsiText& name);

struct Findings {
  std::vector<std::string> errors;  // bad input
  std::vector<std::string> warnings;
  std::vector<std::string> notes;  // what the packer decided on its own, said unless --quiet
  // Problems of another kind than bad input: a file that is there but
  // cannot be read.
  std::vector<Failure> failures;
};

// The --kill list as the installer splits it (at ','), each name trimmed
// of blanks, empty ones dropped; a name that is not a Windows file name is
// refused, and a list that looks separated by ';' or blanks is warned about
// with the names as the installer reads them.
AnsiText TidyProcessList(const AnsiText& list, Findings& findings);

// A path option (`option` without dashes, `value` as given) with control
// characters is refused with the way out: they are what a TOML string in
// double quotes makes of a Windows path's backslashes. False when refused.
bool CheckPathCharacters(const std::string& option, const std::string& value, Findings& findings);

// The icon must give the installer a window icon: the image it picks for
// the large (32) and the small (16) icon must decode.
void CheckIcon(const std::string& path, ByteView bytes, Findings& findings);

// The cover must be a picture the installer can show; one that is not
// 94 x 300 gets a warning saying how it will look.
void CheckCover(const std::string& path, ByteView bytes, Findings& findings);

// The names of the archive's entries in code page 936 with "/" separators.
// Names written in UTF-8 without the ZIP's UTF-8 flag (what Linux's zip
// writes) are refused with the way out, since the installer would make
// garbled file names of them.
std::vector<AnsiText> ArchiveNames(const std::string& zipPath, Findings& findings);

// The program started after installing (`run`, empty for none) and the
// shortcut's target (from `shortcut`, or its default from `softwareName`)
// must be files of the archive, unless `elsewhere` says the program is
// already on the user's machine (then a warning).
void CheckProgramTargets(const std::vector<AnsiText>& names, const AnsiText& run, const AnsiText& shortcut,
                         const AnsiText& softwareName, bool elsewhere, Findings& findings);

}  // namespace sfx::packer
