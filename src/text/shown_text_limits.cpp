#include "text/shown_text_limits.h"

#include "text/ansi_text.h"

namespace sfx::text {

TextExtent MeasureText(std::string_view cp936) {
  TextExtent e;
  std::size_t line = 0, number = 1;
  const auto lineEnds = [&] {
    if (line > e.longestLine) e.longestLine = line, e.longestLineAt = number;
  };
  for (std::size_t i = 0; i < cp936.size(); i = NextCharacter(cp936, i)) {
    const char c = cp936[i];
    if (c == '\n') {
      lineEnds();
      line = 0;
      ++number;
      continue;
    }
    // A line feed after a lead byte is that character's second byte: the
    // conversion turns the pair into one substitute character, so the box
    // sees no line break there.
    if (c == '\r') continue;
    ++line;
    ++e.characters;
  }
  lineEnds();
  return e;
}

}  // namespace sfx::text
