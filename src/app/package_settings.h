#pragma once
// The values read from an installer package, held for the life of the
// process. Byte fields are views into the package block, which the stub maps
// from its own file and keeps mapped until it exits.
#include "text/ansi_text.h"

namespace sfx {

struct PackageSettings {
  ByteView archive;
  AnsiText licenceTitle;
  AnsiText licenceText;
  AnsiText installTitle;
  AnsiText installText;
  ByteView icon;
  ByteView cover;
  AnsiText runAfterInstall;
  AnsiText processesToEnd;
  AnsiText shortcutSpec;
  AnsiText softwareName;
  AnsiText errorPage;
};

}  // namespace sfx
