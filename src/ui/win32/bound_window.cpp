#include "ui/win32/bound_window.h"

#include <exception>

namespace sfx::ui::win32 {

BoundWindow* BoundWindow::FromHandle(HWND hwnd) {
  // Only our own classes keep an object in the user data.
  if (hwnd == nullptr || GetWindowLongPtrW(hwnd, GWLP_WNDPROC) != reinterpret_cast<LONG_PTR>(&Procedure)) {
    return nullptr;
  }
  return reinterpret_cast<BoundWindow*>(GetWindowLongPtrW(hwnd, GWLP_USERDATA));
}

LRESULT CALLBACK BoundWindow::Procedure(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  auto* self = reinterpret_cast<BoundWindow*>(GetWindowLongPtrW(hwnd, GWLP_USERDATA));
  if (message == WM_NCCREATE) {
    self = static_cast<BoundWindow*>(reinterpret_cast<CREATESTRUCTW*>(lParam)->lpCreateParams);
    if (self != nullptr) {
      self->hwnd_ = hwnd;
      SetWindowLongPtrW(hwnd, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(self));
    }
  }
  if (self == nullptr) return DefWindowProcW(hwnd, message, wParam, lParam);
  LRESULT result = 0;
  // Unwinding through the system's frames is undefined: a failure the
  // handlers did not expect (out of memory) ends the installer here.
#if defined(__cpp_exceptions)
  try {
    result = self->HandleMessage(message, wParam, lParam);
  } catch (...) {
    std::terminate();
  }
#else
  // Built without exceptions, a throw reaching this frame finds no handler
  // and ends the installer just the same.
  result = self->HandleMessage(message, wParam, lParam);
#endif
  if (message == WM_NCDESTROY) {
    SetWindowLongPtrW(hwnd, GWLP_USERDATA, 0);
    self->hwnd_ = nullptr;
  }
  return result;
}

HWND BoundWindow::CreateBound(DWORD exStyle, const wchar_t* className, const wchar_t* text, DWORD style, int x,
                              int y, int width, int height, HWND parent, HINSTANCE instance) {
  return CreateWindowExW(exStyle, className, text, style, x, y, width, height, parent, nullptr, instance, this);
}

bool RegisterBoundClass(HINSTANCE instance, const wchar_t* name, HBRUSH background, HICON icon, HICON smallIcon) {
  WNDCLASSEXW existing{};
  existing.cbSize = sizeof existing;
  if (GetClassInfoExW(instance, name, &existing)) return true;
  WNDCLASSEXW wc{};
  wc.cbSize = sizeof wc;
  wc.lpfnWndProc = &BoundWindow::Procedure;
  wc.hInstance = instance;
  wc.hCursor = LoadCursorW(nullptr, IDC_ARROW);
  wc.hbrBackground = background;
  wc.hIcon = icon;
  wc.hIconSm = smallIcon;
  wc.lpszClassName = name;
  return RegisterClassExW(&wc) != 0;
}

}  // namespace sfx::ui::win32
