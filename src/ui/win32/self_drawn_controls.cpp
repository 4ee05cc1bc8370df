/*
 * Gives the installer's self-drawn windows their message handling and drawing. WM_PAINT arrives in
 * the shared handler, which calls the virtual Paint between BeginPaint and EndPaint; derived
 * classes override Paint for their look and HandleMessage for the messages they answer themselves,
 * and pass the rest down to the shared handler. Background erasing is declined there, so a Paint
 * override has to cover the whole area being repainted.
 */
#include "ui/win32/self_drawn_controls.h"

#include <string>

namespace sfx::ui::win32 {

HWND SelfDrawnControl::Create(HWND parent, HINSTANCE instance, const wchar_t* text, DWORD style, const RECT& place) {
  return CreateBound(0, kSelfDrawnClass, text, style, place.left, place.top, place.right - place.left,
                     place.bottom - place.top, parent, instance);
}

LRESULT SelfDrawnControl::HandleMessage(UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_ERASEBKGND:
      return 1;  // Paint covers every pixel
    case WM_PAINT: {
      PAINTSTRUCT ps;
      HDC dc = BeginPaint(Handle(), &ps);
      RECT client;
      GetClientRect(Handle(), &client);
      Paint(dc, client, ps.rcPaint);
      EndPaint(Handle(), &ps);
      return 0;
    }
    default:
      return DefWindowProcW(Handle(), message, wParam, lParam);
  }
}

void SelfDrawnControl::Paint(HDC dc, const RECT&, const RECT& repaint) {
  FillRect(dc, &repaint, GetSysColorBrush(COLOR_BTNFACE));
}

LRESULT Label::HandleMessage(UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_SETTEXT) {
    const LRESULT result = DefWindowProcW(Handle(), message, wParam, lParam);
    // Paint reads the text back from the window, so the repaint is asked for after DefWindowProcW
    // has stored the new text.
    InvalidateRect(Handle(), nullptr, FALSE);
    return result;
  }
  if (message == WM_SETFONT) {
    font_ = reinterpret_cast<HFONT>(wParam);
    if (LOWORD(lParam)) InvalidateRect(Handle(), nullptr, FALSE);
    return 0;
  }
  if (message == WM_GETFONT) return reinterpret_cast<LRESULT>(font_);
  return SelfDrawnControl::HandleMessage(message, wParam, lParam);
}

void Label::Paint(HDC dc, const RECT& client, const RECT&) {
  FillRect(dc, &client, GetSysColorBrush(COLOR_BTNFACE));
  const int length = GetWindowTextLengthW(Handle());
  // One character more than the length, for the terminator GetWindowTextW writes; the resize below
  // drops it again.
  std::wstring text(static_cast<std::size_t>(length) + 1, L'\0');
  GetWindowTextW(Handle(), text.data(), length + 1);
  text.resize(static_cast<std::size_t>(length));
  HGDIOBJ oldFont = font_ ? SelectObject(dc, font_) : nullptr;
  SetBkMode(dc, TRANSPARENT);
  SetTextColor(dc, RGB(0, 0, 0));
  RECT r = client;
  DrawTextW(dc, text.c_str(), length, &r, DT_LEFT | DT_SINGLELINE | DT_VCENTER | DT_NOCLIP);
  if (oldFont) SelectObject(dc, oldFont);
}

LRESULT Panel::HandleMessage(UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_COMMAND:
    case WM_CTLCOLOREDIT:
    case WM_CTLCOLORSTATIC:
    case WM_CTLCOLORBTN:
      // The colour messages are answered with a brush, so the parent's result has to be handed
      // back, not just the message passed on.
      return SendMessageW(GetParent(Handle()), message, wParam, lParam);
    default:
      return SelfDrawnControl::HandleMessage(message, wParam, lParam);
  }
}

void Canvas::SetPicture(ByteView bytes) {
  painter_.Set(bytes);
  // A picture may be set before the window exists. The test matters because InvalidateRect with a
  // null handle repaints every window on the screen.
  if (Handle()) InvalidateRect(Handle(), nullptr, FALSE);
}

LRESULT Canvas::HandleMessage(UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_LBUTTONUP && released_) {
    // The position word's halves as unsigned numbers, as the event gives them.
    const int x = LOWORD(lParam);
    const int y = HIWORD(lParam);
    // The mouse message carries no Alt bit, so Alt is read from the keyboard state. Ctrl and Alt
    // together give 1 + 0 + 4 = 5.
    const int keys = ((wParam & MK_CONTROL) ? 1 : 0) + ((wParam & MK_SHIFT) ? 2 : 0) +
                     (GetKeyState(VK_MENU) < 0 ? 4 : 0);
    released_(x, y, keys);
    // The handler may have closed the window.
    if (!Handle()) return 0;
  }
  return SelfDrawnControl::HandleMessage(message, wParam, lParam);
}

void Canvas::Paint(HDC dc, const RECT& client, const RECT& repaint) {
  painter_.Paint(dc, client.right - client.left, client.bottom - client.top, GetSysColor(COLOR_BTNFACE), repaint);
}

}  // namespace sfx::ui::win32
