#pragma once
#include "text/ansi_text.h"

namespace sfx::install {

// The text between the first occurrence of `start` and the first
// occurrence of `end` at or after the end of it; empty when either is
// missing. Both are found only at character starts.
AnsiText TextBetween(const AnsiText& text, const AnsiText& start, const AnsiText& end);

}  // namespace sfx::install
