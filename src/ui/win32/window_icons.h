#pragma once
// The window's large and small icon from icon-file bytes, falling back to
// the executable's own icon when the bytes give neither size.
#include <windows.h>

#include "text/byte_buffer.h"
#include "ui/win32/gdi_handles.h"

namespace sfx::ui::win32 {

class WindowIcons {
 public:
  // `defaultIcon` names the executable's own icon resource.
  WindowIcons(HINSTANCE instance, const wchar_t* defaultIcon);

  // Sends the executable's own icon in both sizes.
  void SetDefault(HWND window);
  // Large icon from the 32-pixel image, small from the 16-pixel one; if
  // only one can be made the other size gets none, if neither both are the
  // executable's own. Icons made from earlier bytes are destroyed.
  void SetFromBytes(HWND window, ByteView bytes);

 private:
  void Send(HWND window, HICON big, HICON small);

  HICON defaultBig_ = nullptr;    // shared resource, never destroyed
  HICON defaultSmall_ = nullptr;
  IconHandle big_;
  IconHandle small_;
};

}  // namespace sfx::ui::win32
