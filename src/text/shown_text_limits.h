#pragma once
// How much text the installer's display box takes. A multi-line edit box
// lays a text out line by line, and a line that wraps is measured again for
// every row it fills, so its cost grows with the square of its length; the
// whole text's cost grows with its length. The limits come from timing the
// installer window under Wine (bench/texts/run). A long line is a matter of
// showing only: the installer breaks it in the copy the box is given, and
// the packer warns. A whole text past its limit would not fit the x86
// installer's address space in all its forms: the installer refuses such a
// package, the packer refuses to build one and warns well before.
#include <cstddef>
#include <string_view>

namespace sfx::text {

// Characters of a code page 936 text, counted as the edit box counts them
// (a two-byte character is one); line breaks are not counted.
struct TextExtent {
  std::size_t characters = 0;
  std::size_t longestLine = 0;    // characters between two line feeds
  std::size_t longestLineAt = 1;  // its number, from 1
};

TextExtent MeasureText(std::string_view cp936);

// The longest line the display box is given as it is; longer ones are
// shown broken. A text in lines this long costs the x86 installer about
// twice what the same characters in ordinary lines cost to lay out under
// Wine, in lines of 4,096 six times; one line of 34,000 characters takes
// it 12 s.
inline constexpr std::size_t kMaxShownLineCharacters = 1024;
// The most characters a page text may have: the x86 installer shows its
// first screen at once and takes the rest in, piece by piece, in about a
// minute.
inline constexpr std::size_t kMaxShownTextCharacters = 4 * 1024 * 1024;
// Above this the page still shows at once, but the x86 installer needs
// more than a few seconds to take the whole text in: worth a warning.
inline constexpr std::size_t kSlowShownTextCharacters = 256 * 1024;

inline bool FitsShownText(const TextExtent& e) { return e.characters <= kMaxShownTextCharacters; }

}  // namespace sfx::text
