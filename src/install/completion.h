#pragma once
// After a successful extraction: the desktop shortcut, the installed
// program started, the installer ended.
#include "install/installer_state.h"

namespace sfx::install {

// The three fields of the shortcut description, each with its own default.
struct ShortcutFields {
  AnsiText target;       // relative to the target folder
  AnsiText name;         // the link's file name without ".lnk"
  AnsiText description;
};
ShortcutFields ShortcutFieldsFrom(const AnsiText& shortcutSpec, const AnsiText& softwareName);

// Ends the program in every case (returns only once it has ended).
void CompleteInstallation(InstallerState& state);

}  // namespace sfx::install
