#include <windows.h>
#include <shlobj.h>

#include <vector>

#include "host/win32/scoped_handles.h"
#include "host/win32/win32_shell.h"
#include "text/win32/wide_text.h"

namespace sfx::host::win32 {
namespace {

struct RememberedWindow {
  HWND window;
  bool enabled;
};

BOOL CALLBACK DisableTopLevel(HWND window, LPARAM list) {
  if (GetParent(window) == nullptr) {
    reinterpret_cast<std::vector<RememberedWindow>*>(list)->push_back({window, IsWindowEnabled(window) != FALSE});
    EnableWindow(window, FALSE);
  }
  return TRUE;
}

}  // namespace

AnsiText BrowseForFolder(const AnsiText& title) {
  HWND active = GetActiveWindow();
  if (active && !IsWindow(active)) active = nullptr;
  const HWND foreground = GetForegroundWindow();

  // The dialog's owner alone would be disabled; every window of the
  // installer stays out of reach until the dialog closes.
  std::vector<RememberedWindow> windows;
  EnumThreadWindows(GetCurrentThreadId(), DisableTopLevel, reinterpret_cast<LPARAM>(&windows));

  const std::wstring wideTitle = text::win32::Cp936ToWide(title);
  BROWSEINFOW info{};
  info.hwndOwner = active;
  info.lpszTitle = wideTitle.c_str();
  info.ulFlags = BIF_EDITBOX;
  PIDLIST_ABSOLUTE chosen = SHBrowseForFolderW(&info);

  for (const RememberedWindow& w : windows) {
    if (IsWindow(w.window)) EnableWindow(w.window, w.enabled ? TRUE : FALSE);
  }
  if (foreground && IsWindow(foreground)) SetForegroundWindow(foreground);
  if (active && IsWindow(active)) SetActiveWindow(active);

  if (!chosen) return {};
  const ItemIdList item(chosen);
  wchar_t path[MAX_PATH] = {};
  if (!SHGetPathFromIDListW(chosen, path)) return {};
  // The system already gives a drive root with its backslash ("C:\") and
  // any other folder without one.
  return text::win32::WideToCp936(path);
}

}  // namespace sfx::host::win32
