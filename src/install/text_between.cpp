/*
 * Cuts out the text between two markers.
 */
#include "install/text_between.h"

namespace sfx::install {

AnsiText TextBetween(const AnsiText& text, const AnsiText& start, const AnsiText& end) {
  const int at = text::Find(text, start, 1);
  if (at == -1) return {};
  // Positions count from 1: in a[bc] the markers sit at 2 and 5, so 2 bytes are taken from 3.
  const int from = at + static_cast<int>(start.size());
  const int to = text::Find(text, end, from);
  if (to == -1) return {};
  return text::Mid(text, from, to - from);
}

}  // namespace sfx::install
