#pragma once
// Where a stretch of text may wrap and where it holds white space, for the
// display box's own word-break rule.
#include <windows.h>
#include <usp10.h>

namespace sfx::ui::win32 {

// Fills ATTRS[0..COUNT) for TEXT[0..COUNT): by the system's script analysis
// when its library can be had from the system folder, otherwise by a plain
// rule of our own (after white space, and on either side of a CJK
// character).
void FindScriptBreaks(const wchar_t* text, int count, SCRIPT_LOGATTR* attrs);

// The plain rule alone, which the tests compare with the system's.
void FindPlainBreaks(const wchar_t* text, int count, SCRIPT_LOGATTR* attrs);

}  // namespace sfx::ui::win32
