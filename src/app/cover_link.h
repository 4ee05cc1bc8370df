#pragma once
// The web address a click on the cover opens: the publisher's, written into
// the installer's copy of the stub by the packer. Empty when none was given
// (then a click opens nothing).
#include "text/ansi_text.h"

namespace sfx::app {

const AnsiText& CoverWebAddress();

}  // namespace sfx::app
