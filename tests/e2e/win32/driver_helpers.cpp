/*
 * Turns wide text into UTF-8 bytes for standard output and looks up window class names, calling
 * Win32 directly and keeping no state between calls.
 */
#include "driver_helpers.h"

namespace sfx::e2e {

void PrintUtf8(const std::wstring& text) {
  std::string out;
  if (!text.empty()) {
    // Measures only: "é" gives 2, with no terminator counted because the length is explicit.
    const int n =
        WideCharToMultiByte(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), nullptr, 0, nullptr, nullptr);
    out.resize(n > 0 ? static_cast<std::size_t>(n) : 0);
    WideCharToMultiByte(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), out.data(), n, nullptr, nullptr);
  }
  out += '\n';
  DWORD written = 0;
  // Bypasses the C runtime, so the newline stays a single LF.
  WriteFile(GetStdHandle(STD_OUTPUT_HANDLE), out.data(), static_cast<DWORD>(out.size()), &written, nullptr);
}

std::wstring ClassOf(HWND window) {
  // 256 is the longest class name the system registers.
  wchar_t name[257] = {};
  // If this fails, the zeroed buffer yields an empty string.
  GetClassNameW(window, name, 257);
  return name;
}

}  // namespace sfx::e2e
