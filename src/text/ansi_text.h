#pragma once
// Code page 936 texts and the byte-exact helpers every part of the installer
// uses on them. Positions are 1-based and a failed search gives -1. Searches
// and splits in texts only match at character starts: a byte of 0x80 or
// above and the byte after it are one character, so a backslash or comma that
// is the second byte of a two-byte character is never found.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "text/byte_buffer.h"

namespace sfx {

using AnsiText = std::string;

namespace text {

inline bool IsLeadByte(char c) { return static_cast<unsigned char>(c) >= 0x80; }

// First occurrence of `pattern` in `text` at or after `start`, trying only
// character starts; an empty pattern or a start past the end finds nothing.
int Find(std::string_view text, std::string_view pattern, int start = 1);

// Last occurrence of `pattern` at a character start.
int FindLast(std::string_view text, std::string_view pattern);

// Plain byte search in a buffer; an empty pattern is never found.
int FindBytes(ByteView buffer, ByteView pattern, int start = 1);

// Pieces between separators: none for an empty text, empty pieces kept in
// front of a leading separator and between adjacent ones, none after a
// trailing separator.
std::vector<AnsiText> Split(std::string_view text, std::string_view separator);

AnsiText Left(std::string_view text, int count);
AnsiText Right(std::string_view text, int count);
// `count` < 0 takes everything from `start` on.
AnsiText Mid(std::string_view text, int start, int count = -1);

// The last byte, which may be the second byte of a two-byte character.
inline char LastByte(std::string_view text) { return text.empty() ? '\0' : text.back(); }

// A buffer becomes text up to its first zero byte.
AnsiText FromBuffer(ByteView buffer);

AnsiText FromInt(std::int32_t value);

}  // namespace text
}  // namespace sfx
