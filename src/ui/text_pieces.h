#pragma once
// A long page text goes into the display box a piece at a time: the box
// lays out what it is given at once, and a text of megabytes would keep
// the window from showing for a minute. Texts of ordinary length still go
// in whole, exactly as before; a longer one shows its first screen at once
// and the rest follows between the user's own events.
#include <cstddef>
#include <string_view>

namespace sfx::ui {

// Texts up to this many characters are given to the box whole.
inline constexpr std::size_t kWholeTextCharacters = 64 * 1024;
// The first piece of a longer text: far more than a screen, and laid out
// by the x86 installer under Wine in about a quarter of a second.
inline constexpr std::size_t kFirstPieceCharacters = 16 * 1024;
// Each later piece: small enough that a click or a scroll between two
// pieces is answered without a noticeable wait.
inline constexpr std::size_t kLaterPieceCharacters = 8 * 1024;

// Where the piece that starts at `from` ends: after the last line feed
// within `size` characters, so that no line is laid out twice, or after
// `size` characters when a line is longer than that; never past the end.
template <typename Char>
std::size_t PieceEnd(std::basic_string_view<Char> text, std::size_t from, std::size_t size) {
  if (from >= text.size() || text.size() - from <= size) return text.size();
  const std::size_t limit = from + size;
  for (std::size_t i = limit; i > from; --i)
    if (text[i - 1] == Char('\n')) return i;
  return limit;
}

}  // namespace sfx::ui
