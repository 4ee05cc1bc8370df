/*
 * Creates the system's button, edit and progress controls and wraps the messages they need. Each
 * Create keeps the new handle for the other methods and returns it, null on failure, so it must
 * run before they are used. The wrappers share one helper that turns a rectangle's edges into a
 * position and size.
 */
#include "ui/win32/standard_controls.h"

namespace sfx::ui::win32 {
namespace {

HWND CreateControl(DWORD exStyle, const wchar_t* className, const wchar_t* text, DWORD style, const RECT& place,
                   HWND parent, HINSTANCE instance) {
  return CreateWindowExW(exStyle, className, text, style, place.left, place.top, place.right - place.left,
                         place.bottom - place.top, parent, nullptr, instance, nullptr);
}

}  // namespace

std::wstring WindowText(HWND hwnd) {
  const int length = GetWindowTextLengthW(hwnd);
  if (length <= 0) return {};
  std::wstring text(static_cast<std::size_t>(length) + 1, L'\0');
  // The reported length can be larger than the text, so the string is cut to the count actually
  // copied.
  const int got = GetWindowTextW(hwnd, text.data(), length + 1);
  text.resize(static_cast<std::size_t>(got > 0 ? got : 0));
  return text;
}

HWND Button::Create(HWND parent, HINSTANCE instance, const wchar_t* caption, const RECT& place) {
  hwnd_ = CreateControl(0, WC_BUTTONW, caption, kStyle, place, parent, instance);
  return hwnd_;
}

HWND EditBox::Create(HWND parent, HINSTANCE instance, DWORD style, const RECT& place) {
  hwnd_ = CreateControl(WS_EX_CLIENTEDGE, WC_EDITW, L"", style, place, parent, instance);
  // No length limit: a long licence text is shown whole.
  if (hwnd_) SendMessageW(hwnd_, EM_SETLIMITTEXT, 0, 0);
  return hwnd_;
}

void EditBox::SetText(const std::wstring& text) const {
  SetWindowTextW(hwnd_, text.c_str());
  // EM_SCROLLCARET scrolls to wherever the caret is, so the caret has to go to the start first.
  SendMessageW(hwnd_, EM_SETSEL, 0, 0);
  SendMessageW(hwnd_, EM_SCROLLCARET, 0, 0);
}

HWND ProgressBar::Create(HWND parent, HINSTANCE instance, const RECT& place, int rangeMax) {
  hwnd_ = CreateControl(WS_EX_STATICEDGE, PROGRESS_CLASSW, L"", kStyle, place, parent, instance);
  if (hwnd_) {
    // Both limits travel in one LPARAM as 16-bit halves, so rangeMax must not exceed 65535.
    SendMessageW(hwnd_, PBM_SETRANGE, 0, MAKELPARAM(0, rangeMax));
    SendMessageW(hwnd_, PBM_SETPOS, 0, 0);
  }
  return hwnd_;
}

}  // namespace sfx::ui::win32
