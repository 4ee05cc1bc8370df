#include "text/shown_text_limits.h"

#include <algorithm>

#include "text/ansi_text.h"

namespace sfx::text {

TextExtent MeasureText(std::string_view cp936) {
  TextExtent e;
  std::size_t line = 0;
  for (std::size_t i = 0; i < cp936.size(); ++i) {
    const char c = cp936[i];
    if (c == '\n') {
      e.longestLine = std::max(e.longestLine, line);
      line = 0;
      continue;
    }
    // A line feed is never the second byte of a character, so skipping the
    // byte after a lead byte cannot miss one.
    if (IsLeadByte(c) && i + 1 < cp936.size() && cp936[i + 1] != '\n') ++i;
    if (c == '\r') continue;
    ++line;
    ++e.characters;
  }
  e.longestLine = std::max(e.longestLine, line);
  return e;
}

}  // namespace sfx::text
