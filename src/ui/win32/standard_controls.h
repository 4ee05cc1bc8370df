#pragma once
// Thin typed wrappers over the system's own controls the installer uses:
// push buttons, edit boxes and the progress bar. They own nothing; the
// parent window destroys the controls.
#include <windows.h>
#include <commctrl.h>

#include <string>

namespace sfx::ui::win32 {

std::wstring WindowText(HWND hwnd);

class Button {
 public:
  static constexpr DWORD kStyle = WS_CHILD | WS_CLIPSIBLINGS | WS_TABSTOP | BS_PUSHBUTTON | BS_CENTER | BS_VCENTER |
                                  BS_MULTILINE;
  HWND Create(HWND parent, HINSTANCE instance, const wchar_t* caption, const RECT& place);
  HWND Handle() const { return hwnd_; }
  void SetCaption(const std::wstring& caption) const { SetWindowTextW(hwnd_, caption.c_str()); }
  std::wstring Caption() const { return WindowText(hwnd_); }

 private:
  HWND hwnd_ = nullptr;
};

class EditBox {
 public:
  // The display box: many lines that wrap at the edge, read-only.
  static constexpr DWORD kMultiLineStyle = WS_CHILD | WS_CLIPSIBLINGS | WS_TABSTOP | WS_VSCROLL | ES_LEFT |
                                           ES_MULTILINE | ES_AUTOVSCROLL | ES_WANTRETURN | ES_READONLY;
  // The path box: one line that scrolls sideways, read-only.
  static constexpr DWORD kSingleLineStyle =
      WS_CHILD | WS_CLIPSIBLINGS | WS_TABSTOP | ES_LEFT | ES_AUTOHSCROLL | ES_READONLY;
  HWND Create(HWND parent, HINSTANCE instance, DWORD style, const RECT& place);
  HWND Handle() const { return hwnd_; }
  // The whole text replaced, shown from its first line with the caret at
  // the start.
  void SetText(const std::wstring& text) const;
  std::wstring Text() const { return WindowText(hwnd_); }

 private:
  HWND hwnd_ = nullptr;
};

class ProgressBar {
 public:
  static constexpr DWORD kStyle = WS_CHILD | WS_CLIPSIBLINGS;  // segmented: no PBS_SMOOTH
  HWND Create(HWND parent, HINSTANCE instance, const RECT& place, int rangeMax);
  HWND Handle() const { return hwnd_; }
  void SetPosition(int position) const { SendMessageW(hwnd_, PBM_SETPOS, static_cast<WPARAM>(position), 0); }

 private:
  HWND hwnd_ = nullptr;
};

}  // namespace sfx::ui::win32
