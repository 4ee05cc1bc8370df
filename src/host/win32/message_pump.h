#pragma once
// Message handling shared by the main message loop and every wait that
// keeps the window responsive, so both treat a message the same way.
#include <windows.h>

#include <cstdint>

namespace sfx::host::win32 {

// Gives the window a first look at each message (keyboard navigation);
// true when it consumed the message.
using PreTranslateHook = bool (*)(MSG& message);
void SetPreTranslateHook(PreTranslateHook hook);

// Pre-translation, translation, dispatch.
void HandleMessage(MSG& message);

// Handles every message waiting for this thread; a quit request is left in
// the queue for the main loop.
void ProcessPendingMessages();

// Waits while handling events as they arrive; 0 or less returns at once.
void DelayWithEvents(std::int32_t milliseconds);

}  // namespace sfx::host::win32
