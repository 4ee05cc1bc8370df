#pragma once
// What a character of code page 936 is. The installer walks names and texts
// character by character, and the packer must walk them the same way to
// know what the installer will do with them: a second byte 0x5C read as a
// backslash would split a name the installer keeps whole.
#include <cstddef>
#include <string_view>

namespace sfx::text {

// A byte of 0x80 or above starts a two-byte character; the byte after it
// belongs to that character, whatever its value.
inline bool IsLeadByte(char c) { return static_cast<unsigned char>(c) >= 0x80; }

// Where the character after the one at `at` starts. A lead byte that ends
// the text is a character of its own.
inline std::size_t NextCharacter(std::string_view text, std::size_t at) {
  return at + (IsLeadByte(text[at]) && at + 1 < text.size() ? 2 : 1);
}

// The bytes of the character at `at` when it is code page 936 text: 1 for
// ASCII and for 0x80 (Windows maps it to the euro sign), 2 for a lead byte
// 0x81-0xFE followed by a trail byte 0x40-0xFE other than 0x7F; 0 when the
// bytes there are no character Windows can convert.
inline std::size_t Cp936CharacterLength(std::string_view text, std::size_t at) {
  const auto lead = static_cast<unsigned char>(text[at]);
  if (lead <= 0x80) return 1;
  if (lead == 0xFF || at + 1 >= text.size()) return 0;
  const auto trail = static_cast<unsigned char>(text[at + 1]);
  return trail >= 0x40 && trail != 0x7F && trail != 0xFF ? 2 : 0;
}

// Whether all of `text` is code page 936 text Windows can convert.
inline bool IsCp936Text(std::string_view text) {
  for (std::size_t i = 0; i < text.size();) {
    const std::size_t length = Cp936CharacterLength(text, i);
    if (length == 0) return false;
    i += length;
  }
  return true;
}

}  // namespace sfx::text
