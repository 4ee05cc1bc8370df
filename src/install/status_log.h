#pragma once
// The status log in the display box, and opening a web page through the
// window's hidden hyperlink.
#include "install/installer_state.h"

namespace sfx::install {

// Appends the message and an empty line, then waits 10 ms so the box
// repaints. False when the program ended (window gone, or Cancel in the
// wait): the caller returns at once.
[[nodiscard]] bool AppendStatus(InstallerState& state, const AnsiText& message);

// The hyperlink takes the address and opens it; an empty address opens
// nothing. False when the window was gone.
[[nodiscard]] bool OpenErrorPage(InstallerState& state, const AnsiText& address);

}  // namespace sfx::install
