#pragma once
// The controls the installer draws itself: the labels, the folder panel
// (a plain container) and the cover canvas; the hidden hyperlink holder is
// a bare control of the same class.
#include <windows.h>

#include <functional>
#include <utility>

#include "ui/win32/bound_window.h"
#include "ui/win32/cover_painter.h"

namespace sfx::ui::win32 {

// The window class of every self-drawn control.
inline constexpr wchar_t kSelfDrawnClass[] = L"SfxkitSelfDrawn";

class SelfDrawnControl : public BoundWindow {
 public:
  HWND Create(HWND parent, HINSTANCE instance, const wchar_t* text, DWORD style, const RECT& place);

 protected:
  LRESULT HandleMessage(UINT message, WPARAM wParam, LPARAM lParam) override;
  // Paints the client area; the default fills it with the button face.
  virtual void Paint(HDC dc, const RECT& client, const RECT& repaint);
};

// Button face, then the text in black on one line, vertically centred.
class Label final : public SelfDrawnControl {
 public:
  void SetFont(HFONT font) { font_ = font; }

 protected:
  LRESULT HandleMessage(UINT message, WPARAM wParam, LPARAM lParam) override;
  void Paint(HDC dc, const RECT& client, const RECT& repaint) override;

 private:
  HFONT font_ = nullptr;
};

// A container: its children's notifications and colour requests go on to
// the window, which answers for every control.
class Panel final : public SelfDrawnControl {
 protected:
  LRESULT HandleMessage(UINT message, WPARAM wParam, LPARAM lParam) override;
};

// The cover picture tiled on the button face; reports every left-button
// release with x, y and the key state (1 Ctrl, 2 Shift, 4 Alt).
class Canvas final : public SelfDrawnControl {
 public:
  using Released = std::function<void(int x, int y, int keys)>;
  void OnReleased(Released released) { released_ = std::move(released); }
  // Keeps the bytes (decoded at the next paint) and asks for a repaint.
  void SetPicture(ByteView bytes);

 protected:
  LRESULT HandleMessage(UINT message, WPARAM wParam, LPARAM lParam) override;
  void Paint(HDC dc, const RECT& client, const RECT& repaint) override;

 private:
  CoverPainter painter_;
  Released released_;
};

}  // namespace sfx::ui::win32
