#pragma once
// What a character of code page 936 is: the one walk over such texts that
// the installer and the packer both take. The installer walks names and
// texts character by character, and the packer must walk them the same way
// to know what the installer will do with them: a second byte 0x5C read as
// a backslash would split a name the installer keeps whole.
//
// Two questions have two answers here, and each caller asks the one it
// means. Where the installer steps through a text (searches, splits, paths
// made level by level), a byte of 0x80 or above takes the next byte with
// it. Where Windows converts the text (file names, shown texts), its own
// table decides: 0x80 is the euro sign on its own, and only 0x81-0xFE lead.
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

// Whether the character at `at` is a lead byte that the text cuts off:
// searches stop there rather than match against half a character.
inline bool IsCutCharacter(std::string_view text, std::size_t at) {
  return IsLeadByte(text[at]) && at + 1 >= text.size();
}

// The bytes Windows' conversion takes as one character: a lead byte
// 0x81-0xFE and the byte after it, whatever that byte is but zero (an
// invalid pair becomes one substitute character); any other byte, a lead
// byte that ends the text included, on its own.
inline bool IsWindowsLeadByte(char c) {
  const auto b = static_cast<unsigned char>(c);
  return b >= 0x81 && b <= 0xFE;
}

inline std::size_t NextConvertedCharacter(std::string_view text, std::size_t at) {
  return at + (IsWindowsLeadByte(text[at]) && at + 1 < text.size() && text[at + 1] != '\0' ? 2 : 1);
}

// The bytes of the character at `at` when Windows converts the text
// strictly (as with MB_ERR_INVALID_CHARS): 1 for 0x00-0x7F and for 0x80
// (the euro sign); 2 for a lead byte 0x81-0xFE followed by a trail byte
// 0x40-0x7E or 0x80-0xFE; 0 when the bytes there are no character. Windows'
// table gives every such pair a character: the user-defined rows (AAA1-AFFE,
// F8A1-FEFE, A140-A7A0) and the slots GBK leaves empty map to private-use
// characters, so no pair inside those ranges is refused. 0xFF, a lead byte
// that ends the text, and a lead byte before a control character, an ASCII
// digit or punctuation below 0x40, 0x7F or 0xFF are refused.
inline std::size_t Cp936CharacterLength(std::string_view text, std::size_t at) {
  const auto lead = static_cast<unsigned char>(text[at]);
  if (lead <= 0x80) return 1;
  if (lead == 0xFF || at + 1 >= text.size()) return 0;
  const auto trail = static_cast<unsigned char>(text[at + 1]);
  return trail >= 0x40 && trail != 0x7F && trail != 0xFF ? 2 : 0;
}

// Whether all of `text` is code page 936 text Windows converts strictly.
inline bool IsCp936Text(std::string_view text) {
  for (std::size_t i = 0; i < text.size();) {
    const std::size_t length = Cp936CharacterLength(text, i);
    if (length == 0) return false;
    i += length;
  }
  return true;
}

}  // namespace sfx::text
