#pragma once
// Page texts against what the installer's display box takes: one the
// installer would refuse (too many characters, or a line too long to lay
// out in reasonable time) is refused before anything is packed, and one it
// would be slow to take in whole gets a warning.
#include <string>

#include "prepack_checks.h"
#include "text/ansi_text.h"

namespace sfx::packer {

void CheckShownTextSize(const std::string& path, const AnsiText& text, Findings& found);

}  // namespace sfx::packer
