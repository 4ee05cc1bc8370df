#pragma once
// Telling a text saved as UTF-16 without its byte-order mark from UTF-8 and
// code page 936, whose byte pairs it may happen to form.
#include <string_view>

namespace sfx::packer {

enum class Utf16Guess { kNo, kLittleEndian, kBigEndian };

// Whether `bytes` (no byte-order mark) read as UTF-16 text. Texts in UTF-8
// or code page 936 never hold a zero byte, while UTF-16 has one in the high
// byte of every line break and ASCII character; a text without them (Chinese
// alone) is told by its pairs: as UTF-16 nearly all are CJK ideographs,
// punctuation or ASCII, while code page 936 Chinese read so gives private-use
// and unassigned code points.
Utf16Guess GuessUtf16(std::string_view bytes);

// How much of `bytes` reads as ordinary code page 936 text (ASCII, the
// common ideographs and symbols), from 0 to 1.
double Cp936Likeness(std::string_view bytes);

}  // namespace sfx::packer
