#pragma once
// The values read from an installer package, held for the life of the
// process. Texts and pictures are the process's own copies; the archive,
// which can be gigabytes, stays where it is: a stretch of the image the
// package was read from, written out window by window when it is needed.
#include "package/image_source.h"
#include "text/ansi_text.h"

namespace sfx::package {

struct PackageSettings {
  ImageRange archive;
  // The software as one solid stream (a package holds this or `archive`,
  // never both), a stretch of the image like the archive.
  ImageRange solidArchive;
  AnsiText licenceTitle;
  AnsiText licenceText;
  AnsiText installTitle;
  AnsiText installText;
  ByteBuffer icon;
  ByteBuffer cover;
  AnsiText runAfterInstall;
  AnsiText processesToEnd;
  AnsiText shortcutSpec;
  AnsiText softwareName;
  AnsiText errorPage;
};

}  // namespace sfx::package
