#pragma once
// Page texts against what the installer's display box takes: one the
// installer would refuse (too many characters) is refused before anything
// is packed; one it would be slow to take in whole, or with a line it
// shows broken, gets a warning.
#include <string>

#include "prepack_checks.h"
#include "text/ansi_text.h"

namespace sfx::packer {

void CheckShownTextSize(const std::string& path, const AnsiText& text, Findings& found);

}  // namespace sfx::packer
