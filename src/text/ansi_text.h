#pragma once
// Code page 936 texts and the byte-exact helpers every part of the installer
// uses on them. Positions are 1-based and a failed search gives -1; they are
// 64-bit, since a package searched as a buffer may pass 2 GiB. Searches
// and splits in texts only match at character starts: a byte of 0x80 or
// above and the byte after it are one character, so a backslash or comma that
// is the second byte of a two-byte character is never found.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "text/byte_buffer.h"
#include "text/cp936_character.h"

namespace sfx::text {

using AnsiText = std::string;

// A 1-based position or a count of bytes.
using Position = std::int64_t;

// First occurrence of `pattern` in `text` at or after `start`, trying only
// character starts; an empty pattern or a start past the end finds nothing.
Position Find(std::string_view text, std::string_view pattern, Position start = 1);

// Last occurrence of `pattern` at a character start.
Position FindLast(std::string_view text, std::string_view pattern);

// Plain byte search in a buffer; an empty pattern is never found.
Position FindBytes(ByteView buffer, ByteView pattern, Position start = 1);

// Pieces between separators: none for an empty text, empty pieces kept in
// front of a leading separator and between adjacent ones, none after a
// trailing separator.
std::vector<AnsiText> Split(std::string_view text, std::string_view separator);

AnsiText Left(std::string_view text, Position count);
AnsiText Right(std::string_view text, Position count);
// `count` < 0 takes everything from `start` on.
AnsiText Mid(std::string_view text, Position start, Position count = -1);

// The last byte, which may be the second byte of a two-byte character.
inline char LastByte(std::string_view text) { return text.empty() ? '\0' : text.back(); }

// A buffer becomes text up to its first zero byte.
AnsiText FromBuffer(ByteView buffer);

AnsiText FromInt(std::int32_t value);

}  // namespace sfx::text

namespace sfx {
// The installer's texts are everywhere; the name is the text room's, spoken
// without its prefix.
using text::AnsiText;
}  // namespace sfx
