#pragma once
// Reading UTF-8 a character at a time, for the packer's messages, globs and
// name checks: all of them must agree on where a character ends.
#include <cstddef>
#include <string_view>

namespace sfx::text {

struct Utf8Character {
  std::size_t length;  // 0 when the bytes there are not UTF-8
  char32_t codePoint;
};

// The character at `at`: its lead byte gives its length (1 to 4), and every
// byte after the lead must be a continuation byte.
inline Utf8Character Utf8CharacterAt(std::string_view s, std::size_t at) {
  const auto lead = static_cast<unsigned char>(s[at]);
  const std::size_t length = lead < 0x80          ? 1
                             : (lead >> 5) == 6   ? 2
                             : (lead >> 4) == 14  ? 3
                             : (lead >> 3) == 30  ? 4
                                                  : 0;
  if (length == 0 || at + length > s.size()) return {0, 0};
  char32_t c = length == 1 ? lead : lead & (0x7F >> length);
  for (std::size_t i = 1; i < length; ++i) {
    const auto next = static_cast<unsigned char>(s[at + i]);
    if ((next & 0xC0) != 0x80) return {0, 0};
    c = (c << 6) | (next & 0x3F);
  }
  return {length, c};
}

// Whether all of `s` is UTF-8.
inline bool IsUtf8Text(std::string_view s) {
  for (std::size_t i = 0; i < s.size();) {
    const std::size_t length = Utf8CharacterAt(s, i).length;
    if (length == 0) return false;
    i += length;
  }
  return true;
}

}  // namespace sfx::text
