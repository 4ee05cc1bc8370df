#pragma once
// The copy of a page text that the display box is given. The box measures
// a line that wraps again for every row it fills, so one paragraph of
// megabytes would hold the window for minutes; a licence pasted without its
// line breaks is still a sound licence. So a line longer than the box lays
// out quickly is broken in the copy the box shows: after the last blank or
// Chinese stop before the limit when there is one near it, else at the
// limit, between two characters. What the logic reads back is the text as
// it was set.
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace sfx::ui {

// How far before the limit a blank (or a Chinese stop or comma) still makes
// the break: further back the row before it would end visibly short, while
// a break between two characters is where the box itself would wrap a
// Chinese line anyway.
inline constexpr std::size_t kBlankReach = 200;

// Where a line reads well broken: after a blank, or after a Chinese full
// stop, comma, semicolon, exclamation or question mark.
template <typename Char>
constexpr bool BreaksWellAfter(Char c) {
  return c == Char(' ') || c == Char('\t') || c == Char(0x3002) || c == Char(0xFF0C) || c == Char(0xFF1B) ||
         c == Char(0xFF01) || c == Char(0xFF1F);
}

// The text with a line break inserted wherever a line would pass `limit`
// characters; nothing when no line does (the box takes the text itself).
// Lines end where the box ends them, at a carriage return and line feed; a
// surrogate pair is one character and is never split.
template <typename Char>
std::optional<std::basic_string<Char>> WithLongLinesBroken(std::basic_string_view<Char> text, std::size_t limit) {
  constexpr std::size_t kNone = static_cast<std::size_t>(-1);
  const auto high = [](Char c) { return c >= Char(0xD800) && c <= Char(0xDBFF); };
  const auto low = [](Char c) { return c >= Char(0xDC00) && c <= Char(0xDFFF); };
  std::basic_string<Char> out;
  std::size_t copied = 0;             // text[0, copied) is in `out`
  std::size_t characters = 0;         // in the shown line so far
  std::size_t afterBlank = kNone;     // where the line's last blank ends
  std::size_t charactersToBlank = 0;  // the line's characters up to there
  for (std::size_t i = 0; i < text.size();) {
    if (text[i] == Char('\r') && i + 1 < text.size() && text[i + 1] == Char('\n')) {
      i += 2;
      characters = 0;
      afterBlank = kNone;
      continue;
    }
    if (limit > 0 && characters == limit) {
      const bool atBlank = afterBlank != kNone && characters - charactersToBlank <= kBlankReach;
      const std::size_t at = atBlank ? afterBlank : i;
      if (out.empty()) out.reserve(text.size() + text.size() / limit * 2 + 2);
      out.append(text.substr(copied, at - copied));
      out += Char('\r');
      out += Char('\n');
      copied = at;
      characters = atBlank ? characters - charactersToBlank : 0;
      afterBlank = kNone;
    }
    const std::size_t width = high(text[i]) && i + 1 < text.size() && low(text[i + 1]) ? 2 : 1;
    ++characters;
    i += width;
    if (BreaksWellAfter(text[i - width])) {
      afterBlank = i;
      charactersToBlank = characters;
    }
  }
  if (copied == 0) return std::nullopt;
  out.append(text.substr(copied));
  return out;
}

}  // namespace sfx::ui
