#include "host/win32/message_pump.h"

namespace sfx::host::win32 {
namespace {

PreTranslateHook g_preTranslate = nullptr;

}  // namespace

void SetPreTranslateHook(PreTranslateHook hook) { g_preTranslate = hook; }

void HandleMessage(MSG& message) {
  if (g_preTranslate && g_preTranslate(message)) return;
  TranslateMessage(&message);
  DispatchMessageW(&message);
}

void ProcessPendingMessages() {
  MSG message;
  while (PeekMessageW(&message, nullptr, 0, 0, PM_NOREMOVE) && message.message != WM_QUIT) {
    if (!PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) break;
    if (message.message == WM_QUIT) {
      // A handler of a sent message asked to quit in between: the request
      // belongs to the main loop.
      PostQuitMessage(static_cast<int>(message.wParam));
      break;
    }
    HandleMessage(message);
  }
}

void DelayWithEvents(std::int32_t milliseconds) {
  if (milliseconds <= 0) return;
  const DWORD start = GetTickCount();
  const DWORD length = static_cast<DWORD>(milliseconds);
  for (;;) {
    ProcessPendingMessages();
    const DWORD passed = GetTickCount() - start;
    if (passed > length) return;
    // Sleeps until a new event or the deadline instead of spinning; an
    // event that arrives wakes it at once. The "new input" rule (no
    // MWMO_INPUTAVAILABLE) keeps a quit request left in the queue from
    // waking it again and again.
    MsgWaitForMultipleObjectsEx(0, nullptr, length - passed + 1, QS_ALLINPUT, 0);
  }
}

}  // namespace sfx::host::win32
