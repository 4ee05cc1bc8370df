#pragma once
// A window whose messages go to a C++ object: one static window procedure
// binds the object on WM_NCCREATE and unbinds it on WM_NCDESTROY.
#include <windows.h>

namespace sfx::ui::win32 {

class BoundWindow {
 public:
  BoundWindow() = default;
  BoundWindow(const BoundWindow&) = delete;
  BoundWindow& operator=(const BoundWindow&) = delete;
  virtual ~BoundWindow() = default;

  HWND Handle() const { return hwnd_; }

  // The object bound to `hwnd`, if any.
  static BoundWindow* FromHandle(HWND hwnd);
  static LRESULT CALLBACK Procedure(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);

  // A first look at a keyboard message for this window or one of its
  // children, before translation; true when it was consumed.
  virtual bool PreTranslate(MSG&) { return false; }

 protected:
  // Creates a window of a class whose procedure is Procedure, bound to this.
  HWND CreateBound(DWORD exStyle, const wchar_t* className, const wchar_t* text, DWORD style, int x, int y,
                   int width, int height, HWND parent, HINSTANCE instance);
  virtual LRESULT HandleMessage(UINT message, WPARAM wParam, LPARAM lParam) {
    return DefWindowProcW(hwnd_, message, wParam, lParam);
  }

 private:
  HWND hwnd_ = nullptr;
};

// Registers a window class served by BoundWindow::Procedure (once per name).
bool RegisterBoundClass(HINSTANCE instance, const wchar_t* name, HBRUSH background, HICON icon, HICON smallIcon);

}  // namespace sfx::ui::win32
