#pragma once
// The target folder proposed at start-up: the program folder of drive C:,
// or the folder that holds an earlier installation of the same software,
// found through its uninstall entry.
#include "host/file_system.h"
#include "host/registry.h"
#include "text/ansi_text.h"

namespace sfx::install {

AnsiText DefaultInstallFolder(host::Registry& registry, host::FileSystem& files, const AnsiText& softwareName);

}  // namespace sfx::install
