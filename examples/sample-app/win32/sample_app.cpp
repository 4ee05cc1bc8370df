// The demo's main program. When started it writes started.txt next to
// itself (its own full path, the time, its command line and current
// folder, in UTF-8), so that a script can see that an installer started it
// and from where, then shows a window with its own folder. With --exit it
// ends right after writing the marker (benchmarks start it many times).
// Everything goes through the wide-character API, so it runs from any
// folder, spaces and Chinese characters included, whatever the system's
// code page.
#include <windows.h>

#include <cstdint>
#include <cstdio>
#include <cwchar>
#include <string>

#include "host/win32/own_executable_path.h"
#include "host/win32/scoped_handles.h"

namespace {

constexpr wchar_t kWindowClass[] = L"SfxkitSampleApp";
constexpr wchar_t kMarkerName[] = L"started.txt";

std::wstring FolderOf(const std::wstring& path) {
  const std::size_t slash = path.find_last_of(L"\\/");
  return slash == std::wstring::npos ? std::wstring{} : path.substr(0, slash);
}

std::wstring CurrentFolder() {
  const DWORD n = GetCurrentDirectoryW(0, nullptr);
  if (n == 0) return {};
  std::wstring folder(n, L'\0');
  folder.resize(GetCurrentDirectoryW(n, folder.data()));
  return folder;
}

std::string ToUtf8(const std::wstring& text) {
  if (text.empty()) return {};
  const int n = WideCharToMultiByte(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), nullptr, 0, nullptr, nullptr);
  std::string out(n > 0 ? n : 0, '\0');
  WideCharToMultiByte(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), out.data(), n, nullptr, nullptr);
  return out;
}

struct StartTime {
  std::wstring utc;          // 2026-12-13T19:10:02.123Z
  std::uint64_t unixMs = 0;  // for scripts that time the start
};

StartTime Now() {
  FILETIME ft;
  GetSystemTimeAsFileTime(&ft);
  SYSTEMTIME st;
  FileTimeToSystemTime(&ft, &st);
  wchar_t utc[40];
  std::swprintf(utc, 40, L"%04u-%02u-%02uT%02u:%02u:%02u.%03uZ", st.wYear, st.wMonth, st.wDay, st.wHour, st.wMinute,
                st.wSecond, st.wMilliseconds);
  const std::uint64_t ticks = (std::uint64_t{ft.dwHighDateTime} << 32) | ft.dwLowDateTime;
  constexpr std::uint64_t kUnixEpochTicks = 116444736000000000ULL;  // 1970-01-01 in 100 ns since 1601
  return {utc, (ticks - kUnixEpochTicks) / 10000};
}

// Written whole or not at all: an error code, 0 on success.
DWORD WriteMarker(const std::wstring& path, const std::string& content) {
  sfx::host::win32::FileHandle file(
      CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr));
  if (!file) return GetLastError();
  DWORD written = 0;
  if (!WriteFile(file.Get(), content.data(), static_cast<DWORD>(content.size()), &written, nullptr)) {
    return GetLastError();
  }
  if (written != content.size()) return ERROR_WRITE_FAULT;
  return file.Close() ? 0 : GetLastError();
}

bool HasArgument(const wchar_t* wanted) {
  for (int i = 1; i < __argc; ++i) {
    if (std::wcscmp(__wargv[i], wanted) == 0) return true;
  }
  return false;
}

LRESULT CALLBACK WindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_SIZE: {
      HWND text = GetDlgItem(window, 1);
      MoveWindow(text, 12, 12, LOWORD(lParam) - 24, HIWORD(lParam) - 24, TRUE);
      return 0;
    }
    case WM_DESTROY:
      PostQuitMessage(0);
      return 0;
    default:
      return DefWindowProcW(window, message, wParam, lParam);
  }
}

int ShowWindowWith(HINSTANCE instance, const std::wstring& title, const std::wstring& text) {
  WNDCLASSEXW wc = {};
  wc.cbSize = sizeof wc;
  wc.lpfnWndProc = WindowProc;
  wc.hInstance = instance;
  wc.hCursor = LoadCursorW(nullptr, IDC_ARROW);
  wc.hIcon = LoadIconW(nullptr, IDI_APPLICATION);
  wc.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1);
  wc.lpszClassName = kWindowClass;
  if (!RegisterClassExW(&wc)) return 1;
  HWND window = CreateWindowExW(0, kWindowClass, title.c_str(), WS_OVERLAPPEDWINDOW, CW_USEDEFAULT, CW_USEDEFAULT,
                                560, 260, nullptr, nullptr, instance, nullptr);
  if (!window) return 1;
  // A read-only edit box, so that the folder can be selected and copied.
  HWND box = CreateWindowExW(WS_EX_CLIENTEDGE, L"EDIT", text.c_str(),
                             WS_CHILD | WS_VISIBLE | WS_VSCROLL | ES_MULTILINE | ES_READONLY | ES_AUTOVSCROLL, 0, 0,
                             0, 0, window, reinterpret_cast<HMENU>(static_cast<INT_PTR>(1)), instance, nullptr);
  SendMessageW(box, WM_SETFONT, reinterpret_cast<WPARAM>(GetStockObject(DEFAULT_GUI_FONT)), FALSE);
  RECT client;
  GetClientRect(window, &client);
  SendMessageW(window, WM_SIZE, 0, MAKELPARAM(client.right, client.bottom));
  ShowWindow(window, SW_SHOWNORMAL);
  UpdateWindow(window);
  MSG msg;
  while (GetMessageW(&msg, nullptr, 0, 0) > 0) {
    TranslateMessage(&msg);
    DispatchMessageW(&msg);
  }
  return static_cast<int>(msg.wParam);
}

}  // namespace

int WINAPI wWinMain(HINSTANCE instance, HINSTANCE, PWSTR, int) {
  const StartTime started = Now();
  const std::wstring program = sfx::host::win32::OwnExecutablePath();
  const std::wstring folder = FolderOf(program);
  const std::wstring marker = folder + L"\\" + kMarkerName;
  const std::string content = "program: " + ToUtf8(program) + "\r\nfolder: " + ToUtf8(folder) +
                              "\r\nstarted: " + ToUtf8(started.utc) + "\r\nunix-ms: " + std::to_string(started.unixMs) +
                              "\r\ncommand-line: " + ToUtf8(GetCommandLineW()) +
                              "\r\ncurrent-folder: " + ToUtf8(CurrentFolder()) + "\r\n";
  const DWORD error = WriteMarker(marker, content);
  if (HasArgument(L"--exit")) return error == 0 ? 0 : 1;

  std::wstring stem = program.substr(program.find_last_of(L"\\/") + 1);  // npos + 1 is 0
  if (const std::size_t dot = stem.rfind(L'.'); dot != std::wstring::npos) stem.resize(dot);
  std::wstring text = stem + L" 已启动。\r\n\r\n程序所在文件夹：\r\n" + folder + L"\r\n\r\n";
  if (error == 0) {
    text += L"启动标记：\r\n" + marker + L"\r\n\r\n启动时间：" + started.utc;
  } else {
    text += L"无法写入启动标记：\r\n" + marker + L"\r\n错误代码：" + std::to_wstring(error);
  }
  return ShowWindowWith(instance, stem + L" 已启动", text);
}
