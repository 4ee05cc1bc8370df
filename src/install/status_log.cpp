/*
 * Writes to the installer window only after checking that it still exists, so both functions touch
 * nothing once the program has ended.
 */
#include "install/status_log.h"

namespace sfx::install {

using ui::Control;
using ui::Property;

bool AppendStatus(InstallerState& state, const AnsiText& message) {
  if (!state.WindowStillThere()) return false;
  ui::InstallerWindow& window = state.services.window;
  const AnsiText log = window.GetText(Control::编辑框显示内容, Property::kText) + message + "\r\n\r\n";
  window.SetProperty(Control::编辑框显示内容, Property::kText, log);
  // Cancel during this wait gives false although the message is already in the box.
  return state.Wait(10);
}

bool OpenErrorPage(InstallerState& state, const AnsiText& address) {
  if (!state.WindowStillThere()) return false;
  state.services.window.SetProperty(Control::超级链接框1, Property::kWebAddress, address);
  if (!address.empty()) state.services.shell.OpenWebAddress(address);
  return true;
}

}  // namespace sfx::install
