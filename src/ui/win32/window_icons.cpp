/*
 * Both setters end in Send, and the window goes on using the handles it was sent, so icons made
 * from bytes stay owned here for as long as it shows them.
 */
#include "ui/win32/window_icons.h"

#include "ui/win32/icon_from_bytes.h"

namespace sfx::ui::win32 {

WindowIcons::WindowIcons(HINSTANCE instance, const wchar_t* defaultIcon)
    : defaultBig_(static_cast<HICON>(LoadImageW(instance, defaultIcon, IMAGE_ICON, 32, 32, LR_SHARED))),
      defaultSmall_(static_cast<HICON>(LoadImageW(instance, defaultIcon, IMAGE_ICON, 16, 16, LR_SHARED))) {}

// Icons from earlier bytes stay held until the next SetFromBytes or the end of this object.
void WindowIcons::SetDefault(HWND window) { Send(window, defaultBig_, defaultSmall_); }

void WindowIcons::SetFromBytes(HWND window, ByteView bytes) {
  IconHandle big = IconFromBytes(bytes, 32);
  IconHandle small = IconFromBytes(bytes, 16);
  if (!big && !small) {
    Send(window, defaultBig_, defaultSmall_);
  } else {
    Send(window, big.Get(), small.Get());
  }
  // Only now that the window no longer shows them.
  big_ = std::move(big);
  small_ = std::move(small);
}

void WindowIcons::Send(HWND window, HICON big, HICON small) {
  // A null handle takes the icon of that size away, so a size that could not be made shows none.
  SendMessageW(window, WM_SETICON, ICON_BIG, reinterpret_cast<LPARAM>(big));
  SendMessageW(window, WM_SETICON, ICON_SMALL, reinterpret_cast<LPARAM>(small));
}

}  // namespace sfx::ui::win32
