#pragma once
// What both window-driving programs need: a line of UTF-8 on standard
// output, a window's class name, and waiting on a condition with a limit.
#include <windows.h>

#include <string>

namespace sfx::e2e {

// TEXT and a newline, in UTF-8, whatever the console's code page.
void PrintUtf8(const std::wstring& text);

std::wstring ClassOf(HWND window);

// Polls CONDITION every EVERY ms until it holds (true) or MS have passed
// (false). Checked once more at the limit, so a limit of 0 still looks.
template <typename Condition>
bool WaitUntil(DWORD ms, DWORD every, Condition condition) {
  const DWORD start = GetTickCount();
  for (;;) {
    if (condition()) return true;
    if (GetTickCount() - start >= ms) return false;
    Sleep(every);
  }
}

}  // namespace sfx::e2e
