#include "interrupt_cleanup.h"

#include <windows.h>

#include <atomic>
#include <cwchar>

#include "text/win32/wide_text.h"

namespace sfx::packer {
namespace {

// Windows calls the handler on a thread of its own while the packer runs
// on: the slots are claimed atomically and a path is complete before its
// slot shows as used.
constexpr int kSlots = 16;
constexpr std::size_t kMaxPath = 2048;
wchar_t g_paths[kSlots][kMaxPath];
std::atomic<int> g_state[kSlots];  // 0 free, 1 being filled, 2 used
std::atomic<bool> g_interrupted{false};
// How long an interrupt waits for writers to let go of files it cannot
// remove while they are open.
constexpr int kWaitSteps = 300;
constexpr DWORD kWaitStepMs = 10;

BOOL WINAPI RemoveTemporaries(DWORD event) {
  switch (event) {
    case CTRL_C_EVENT:
    case CTRL_BREAK_EVENT:
    case CTRL_CLOSE_EVENT:
    case CTRL_LOGOFF_EVENT:
    case CTRL_SHUTDOWN_EVENT:
      break;
    default:
      return FALSE;
  }
  // The packer opens its own temporary files sharing deletion, so they can
  // go while still open; the system removes them as the process ends. A
  // file an extraction writes is open without sharing: its writer sees the
  // interrupt, stops and removes it, and its slot comes free.
  g_interrupted.store(true);
  bool removed[kSlots] = {};
  for (int step = 0; step < kWaitSteps; ++step) {
    bool waiting = false;
    for (int i = 0; i < kSlots; ++i) {
      if (removed[i] || g_state[i].load() != 2) continue;
      if (DeleteFileW(g_paths[i]) || GetLastError() == ERROR_FILE_NOT_FOUND)
        removed[i] = true;
      else
        waiting = true;
    }
    if (!waiting) break;
    Sleep(kWaitStepMs);
  }
  return FALSE;  // and on to the default handler, which ends the process
}

void InstallHandlerOnce() {
  static const bool installed = SetConsoleCtrlHandler(RemoveTemporaries, TRUE) != 0;
  (void)installed;
}

}  // namespace

int RemoveOnInterrupt(const std::string& path) {
  InstallHandlerOnce();
  const std::wstring wide = text::win32::Utf8ToWide(path);
  if (wide.empty() || wide.size() >= kMaxPath) return -1;
  for (int i = 0; i < kSlots; ++i) {
    int expected = 0;
    if (!g_state[i].compare_exchange_strong(expected, 1)) continue;
    std::wmemcpy(g_paths[i], wide.c_str(), wide.size() + 1);
    g_state[i].store(2);
    return i;
  }
  return -1;
}

void ForgetOnInterrupt(int slot) {
  if (slot >= 0 && slot < kSlots) g_state[slot].store(0);
}

bool InterruptRequested() { return g_interrupted.load(); }

}  // namespace sfx::packer
