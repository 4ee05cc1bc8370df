// Walks an installer through its pages from outside, as a user would, for
// scripts/demo and the install benchmark (it runs as its own process in
// the same Wine desktop). Titles, captions and texts are UTF-8 on the
// command line and on output; MS is a time limit in milliseconds.
//   install_driver wait TITLE MS           exit 0 once a visible top-level window TITLE exists
//   install_driver gone TITLE MS           exit 0 once no window TITLE exists any more
//   install_driver button TITLE CAPTION MS exit 0 once window TITLE has an enabled button CAPTION
//   install_driver click TITLE CAPTION MS  click the enabled button CAPTION of window TITLE as soon
//                                          as there is one; prints the time of the click
//                                          (milliseconds since 1970, UTC)
//   install_driver status TITLE            print the text of the window's multi-line edit box
//   install_driver folder TITLE            print the text of the window's single-line edit box
//   install_driver progress TITLE          print the progress bar's position
//   install_driver rect TITLE              print window TITLE's place on the screen: X Y WIDTH HEIGHT
//   install_driver close TITLE             ask window TITLE to close, as its close button does
//   install_driver desktop                 print the current user's desktop folder
//   install_driver shortcut LNK            print a shortcut's target, arguments and description
//   install_driver hold MS                 do nothing for MS: keeps Wine's server and desktop up
//                                          between the runs of a benchmark
// Exit codes: 0 done, 1 not found in time, 2 bad command line.
#include <windows.h>
#include <commctrl.h>
#include <shlobj.h>
#include <shobjidl.h>

#include <cstdint>
#include <cstdlib>
#include <string>

#include "driver_helpers.h"
#include "host/win32/scoped_handles.h"

namespace {

using sfx::e2e::ClassOf;
using sfx::e2e::PrintUtf8;
using sfx::host::win32::ComPtr;

// The installer answers only while it waits for window events; a busy one
// must not hang the driver.
LRESULT Ask(HWND window, UINT message, WPARAM wParam = 0, LPARAM lParam = 0) {
  DWORD_PTR result = 0;
  if (!SendMessageTimeoutW(window, message, wParam, lParam, SMTO_ABORTIFHUNG, 5000, &result)) return 0;
  return static_cast<LRESULT>(result);
}

std::wstring TextOf(HWND window) {
  // WM_GETTEXT, not GetWindowText: the latter does not read another
  // process's edit boxes.
  std::wstring text(static_cast<std::size_t>(Ask(window, WM_GETTEXTLENGTH)) + 1, L'\0');
  text.resize(static_cast<std::size_t>(Ask(window, WM_GETTEXT, text.size(), reinterpret_cast<LPARAM>(text.data()))));
  return text;
}

// Polls every 20 ms until found() gives a window or the time is up.
template <typename Find>
HWND WaitForWindow(DWORD ms, Find found) {
  HWND w = nullptr;
  sfx::e2e::WaitUntil(ms, 20, [&] { return (w = found()) != nullptr; });
  return w;
}

HWND TopLevel(const wchar_t* title) {
  HWND w = FindWindowW(nullptr, title);
  return w && IsWindowVisible(w) ? w : nullptr;
}

struct ChildQuery {
  const wchar_t* className;
  const wchar_t* caption;  // null: any
  LONG styleBit;           // a style the child must have (0: none), or not have when negative
  HWND found = nullptr;
};

// Enumeration callbacks are stdcall on 32-bit Windows, which no lambda
// converts to: a named function serves both builds.
BOOL CALLBACK MatchChild(HWND child, LPARAM param) {
  auto* q = reinterpret_cast<ChildQuery*>(param);
  if (CompareStringOrdinal(ClassOf(child).c_str(), -1, q->className, -1, TRUE) != CSTR_EQUAL) return TRUE;
  const LONG style = GetWindowLongW(child, GWL_STYLE);
  if (q->styleBit > 0 && !(style & q->styleBit)) return TRUE;
  if (q->styleBit < 0 && (style & -q->styleBit)) return TRUE;
  if (q->caption && TextOf(child) != q->caption) return TRUE;
  q->found = child;
  return FALSE;
}

// The first descendant (in any panel) of the given class, caption and style.
HWND FindChild(HWND parent, ChildQuery query) {
  EnumChildWindows(parent, MatchChild, reinterpret_cast<LPARAM>(&query));
  return query.found;
}

std::int64_t UnixMs() {
  FILETIME ft;
  GetSystemTimeAsFileTime(&ft);
  const std::uint64_t ticks = (std::uint64_t{ft.dwHighDateTime} << 32) | ft.dwLowDateTime;
  return static_cast<std::int64_t>((ticks - 116444736000000000ULL) / 10000);
}

HWND WaitForButton(const wchar_t* title, const wchar_t* caption, DWORD ms) {
  return WaitForWindow(ms, [&]() -> HWND {
    HWND window = TopLevel(title);
    if (!window) return nullptr;
    HWND b = FindChild(window, {L"Button", caption, 0});
    return b && IsWindowEnabled(b) && IsWindowVisible(b) ? b : nullptr;
  });
}

int Click(const wchar_t* title, const wchar_t* caption, DWORD ms) {
  HWND button = WaitForButton(title, caption, ms);
  if (!button) return 1;
  const std::int64_t when = UnixMs();
  // Posted, not sent: the installation runs inside the click's handler.
  PostMessageW(button, BM_CLICK, 0, 0);
  PrintUtf8(std::to_wstring(when));
  return 0;
}

int Shortcut(const wchar_t* path) {
  if (FAILED(CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED))) return 1;
  int result = 1;
  {
    ComPtr<IShellLinkW> link;
    ComPtr<IPersistFile> file;
    if (SUCCEEDED(CoCreateInstance(CLSID_ShellLink, nullptr, CLSCTX_INPROC_SERVER, IID_IShellLinkW,
                                   link.ReceiveVoid())) &&
        SUCCEEDED(link->QueryInterface(IID_IPersistFile, file.ReceiveVoid())) &&
        SUCCEEDED(file->Load(path, STGM_READ))) {
      wchar_t target[MAX_PATH * 4] = {}, arguments[MAX_PATH * 4] = {}, description[MAX_PATH * 4] = {};
      link->GetPath(target, MAX_PATH * 4, nullptr, SLGP_RAWPATH);
      link->GetArguments(arguments, MAX_PATH * 4);
      link->GetDescription(description, MAX_PATH * 4);
      PrintUtf8(std::wstring(L"target: ") + target);
      PrintUtf8(std::wstring(L"arguments: ") + arguments);
      PrintUtf8(std::wstring(L"description: ") + description);
      result = 0;
    }
  }
  CoUninitialize();
  return result;
}

DWORD Milliseconds(const wchar_t* text) { return static_cast<DWORD>(std::wcstoul(text, nullptr, 10)); }

}  // namespace

int wmain(int argc, wchar_t** argv) {
  if (argc < 2) return 2;
  const std::wstring command = argv[1];
  if (command == L"desktop") {
    wchar_t path[MAX_PATH] = {};
    if (!SHGetSpecialFolderPathW(nullptr, path, CSIDL_DESKTOPDIRECTORY, FALSE)) return 1;
    PrintUtf8(path);
    return 0;
  }
  if (argc < 3) return 2;
  const wchar_t* subject = argv[2];
  if (command == L"shortcut") return Shortcut(subject);
  if (command == L"hold") {
    Sleep(Milliseconds(subject));
    return 0;
  }
  if (command == L"wait" && argc > 3) return WaitForWindow(Milliseconds(argv[3]), [&] { return TopLevel(subject); }) ? 0 : 1;
  if (command == L"gone" && argc > 3) {
    const HWND still = WaitForWindow(Milliseconds(argv[3]), [&]() -> HWND {
      return FindWindowW(nullptr, subject) ? nullptr : GetDesktopWindow();
    });
    return still ? 0 : 1;
  }
  if (command == L"button" && argc > 4) return WaitForButton(subject, argv[3], Milliseconds(argv[4])) ? 0 : 1;
  if (command == L"click" && argc > 4) return Click(subject, argv[3], Milliseconds(argv[4]));

  HWND window = FindWindowW(nullptr, subject);
  if (!window) return 1;
  if (command == L"rect") {
    RECT r;
    if (!GetWindowRect(window, &r)) return 1;
    PrintUtf8(std::to_wstring(r.left) + L" " + std::to_wstring(r.top) + L" " + std::to_wstring(r.right - r.left) + L" " +
              std::to_wstring(r.bottom - r.top));
    return 0;
  }
  if (command == L"close") {
    PostMessageW(window, WM_CLOSE, 0, 0);
    return 0;
  }
  if (command == L"status" || command == L"folder") {
    const LONG multiLine = command == L"status" ? ES_MULTILINE : -ES_MULTILINE;
    HWND box = FindChild(window, {L"Edit", nullptr, multiLine});
    if (!box) return 1;
    PrintUtf8(TextOf(box));
    return 0;
  }
  if (command == L"progress") {
    HWND bar = FindChild(window, {PROGRESS_CLASSW, nullptr, 0});
    if (!bar) return 1;
    PrintUtf8(std::to_wstring(Ask(bar, PBM_GETPOS)));
    return 0;
  }
  return 2;
}
