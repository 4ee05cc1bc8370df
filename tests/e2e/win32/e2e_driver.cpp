// Drives the real installer's windows from outside, as a user would, for
// the end-to-end tests (it runs as its own process in the same Wine
// desktop). Titles and texts are UTF-8 on the command line and on output.
//   e2e_driver wait TITLE MS      exit 0 once a top-level window TITLE exists
//   e2e_driver absent TITLE MS    exit 0 if no window TITLE appears within MS
//   e2e_driver text TITLE         print the message box's text
//   e2e_driver press TITLE ID     press the button ID (1 is OK) of window TITLE
#include <windows.h>

#include <cstdlib>
#include <string>

namespace {

HWND WaitFor(const wchar_t* title, DWORD ms) {
  const DWORD start = GetTickCount();
  for (;;) {
    if (HWND w = FindWindowW(nullptr, title)) return w;
    if (GetTickCount() - start >= ms) return nullptr;
    Sleep(100);
  }
}

void PrintUtf8(const std::wstring& text) {
  char buffer[8192] = {};
  const int n = WideCharToMultiByte(CP_UTF8, 0, text.c_str(), static_cast<int>(text.size()), buffer, sizeof buffer,
                                    nullptr, nullptr);
  DWORD written = 0;
  WriteFile(GetStdHandle(STD_OUTPUT_HANDLE), buffer, n > 0 ? n : 0, &written, nullptr);
  WriteFile(GetStdHandle(STD_OUTPUT_HANDLE), "\n", 1, &written, nullptr);
}

}  // namespace

int wmain(int argc, wchar_t** argv) {
  if (argc < 3) return 2;
  const std::wstring command = argv[1];
  const wchar_t* title = argv[2];
  const DWORD ms = argc > 3 ? static_cast<DWORD>(std::wcstoul(argv[3], nullptr, 10)) : 0;
  if (command == L"wait") return WaitFor(title, ms) ? 0 : 1;
  if (command == L"absent") return WaitFor(title, ms) ? 1 : 0;
  HWND window = WaitFor(title, 5000);
  if (!window) return 1;
  if (command == L"text") {
    // The message box keeps its text in the static control 0xFFFF.
    wchar_t text[4096] = {};
    GetDlgItemTextW(window, 0xFFFF, text, 4096);
    PrintUtf8(text);
    return 0;
  }
  if (command == L"press" && argc > 3) {
    PostMessageW(window, WM_COMMAND, ms, 0);
    return 0;
  }
  return 2;
}
