#include "host/win32/out_of_memory.h"

#include <windows.h>

namespace sfx::host::win32 {
namespace {

// Address space held back from the start: a message box needs some memory
// of its own, which a process that just ran out has not got. Reserved and
// committed but never touched, it costs no physical memory.
constexpr SIZE_T kReserveBytes = 4 * 1024 * 1024;

struct Reserve {
  void* block = VirtualAlloc(nullptr, kReserveBytes, MEM_RESERVE | MEM_COMMIT, PAGE_READWRITE);
};

Reserve& HeldBack() {
  static Reserve reserve;
  return reserve;
}

// Made before the first allocation can fail, not on the way out.
const bool kReserved = HeldBack().block != nullptr;

}  // namespace

void EndForLackOfMemory() {
  (void)kReserved;
  static LONG ending = 0;
  // A second failure while the box is up (another thread, or the box's own
  // allocations) just ends the process.
  if (InterlockedExchange(&ending, 1) != 0) ExitProcess(kOutOfMemoryExitCode);
  if (HeldBack().block != nullptr) VirtualFree(HeldBack().block, 0, MEM_RELEASE);
  HeldBack().block = nullptr;
  // The texts are literals: converting a text needs memory too.
  MessageBoxW(nullptr, L"内存不足，安装程序无法继续，已经退出。\r\n请关闭其他程序后重新运行安装程序。",
              L"安装程序内存不足", MB_ICONHAND | MB_OK | MB_TASKMODAL | MB_SETFOREGROUND);
  ExitProcess(kOutOfMemoryExitCode);
}

}  // namespace sfx::host::win32
