#include <windows.h>

#include "host/win32/win32_shell.h"
#include "text/win32/wide_text.h"

namespace sfx::host::win32 {

int ShowMessageBox(const AnsiText& text, std::uint32_t style, const AnsiText& title) {
  // Task-modal: every window of the installer is disabled while the box is
  // up, although it has no owner (the installer window may still be hidden).
  const int pressed = MessageBoxW(nullptr, text::win32::Cp936ToWide(text).c_str(),
                                  text::win32::Cp936ToWide(title).c_str(), style | MB_TASKMODAL);
  switch (pressed) {
    case IDOK: return kPressedOk;
    case IDCANCEL: return kPressedCancel;
    case IDABORT: return kPressedAbort;
    case IDRETRY: return kPressedRetry;
    case IDIGNORE: return kPressedIgnore;
    case IDYES: return kPressedYes;
    case IDNO: return kPressedNo;
    default: return -1;
  }
}

}  // namespace sfx::host::win32
