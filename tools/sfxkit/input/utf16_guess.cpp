#include "utf16_guess.h"

#include <cstddef>
#include <cstdint>

namespace sfx::packer {
namespace {

// Code points an ordinary text is made of: line breaks, ASCII and Latin-1,
// Latin to Cyrillic, general punctuation and symbols, CJK punctuation, kana
// and ideographs, full-width forms.
bool Ordinary(std::uint32_t u) {
  return u == 0x09 || u == 0x0A || u == 0x0D || (u >= 0x20 && u <= 0x7E) || (u >= 0xA0 && u <= 0x52F) ||
         (u >= 0x2000 && u <= 0x27BF) || (u >= 0x3000 && u <= 0x30FF) || (u >= 0x3400 && u <= 0x4DBF) ||
         (u >= 0x4E00 && u <= 0x9FFF) || (u >= 0xFF00 && u <= 0xFFEF);
}

// Units whose two bytes are both ASCII: every unit of an ASCII text read
// as UTF-16 (where letters pair into ideographs), a third of Chinese.
double AsciiPairs(std::string_view bytes) {
  std::size_t pairs = 0;
  for (std::size_t i = 0; i + 1 < bytes.size(); i += 2)
    pairs += static_cast<unsigned char>(bytes[i]) < 0x80 && static_cast<unsigned char>(bytes[i + 1]) < 0x80;
  return bytes.size() >= 2 ? static_cast<double>(pairs) / static_cast<double>(bytes.size() / 2) : 0;
}

double Utf16Likeness(std::string_view bytes, bool bigEndian) {
  const std::size_t units = bytes.size() / 2;
  std::size_t ordinary = 0;
  for (std::size_t i = 0; i + 1 < bytes.size(); i += 2) {
    const auto a = static_cast<unsigned char>(bytes[i]), b = static_cast<unsigned char>(bytes[i + 1]);
    const std::uint32_t u = bigEndian ? (a << 8 | b) : (b << 8 | a);
    const bool high = u >= 0xD800 && u < 0xDC00;
    if (high && i + 3 < bytes.size()) {
      const auto c = static_cast<unsigned char>(bytes[i + 2]), d = static_cast<unsigned char>(bytes[i + 3]);
      const std::uint32_t low = bigEndian ? (c << 8 | d) : (d << 8 | c);
      if (low >= 0xDC00 && low < 0xE000) {
        ordinary += 2, i += 2;
        continue;
      }
    }
    ordinary += Ordinary(u);
  }
  return units ? static_cast<double>(ordinary) / static_cast<double>(units) : 0;
}

// Below this share of ordinary characters a reading is not the text's.
constexpr double kLikely = 0.95;
// Without a zero byte to go by, a guess needs a few characters and not
// mostly ASCII pairs.
constexpr std::size_t kFewestUnits = 8;
constexpr double kMostAsciiPairs = 0.6;

}  // namespace

double Cp936Likeness(std::string_view bytes) {
  std::size_t characters = 0, ordinary = 0;
  for (std::size_t i = 0; i < bytes.size(); ++characters) {
    const auto c = static_cast<unsigned char>(bytes[i]);
    if (c < 0x80) {
      ordinary += c == '\t' || c == '\n' || c == '\r' || c >= 0x20;
      ++i;
      continue;
    }
    if (i + 1 >= bytes.size()) break;
    const auto trail = static_cast<unsigned char>(bytes[i + 1]);
    // GB2312's rows: symbols from 0xA1, ideographs from 0xB0; both trail
    // from 0xA1. The rest of code page 936 holds rare characters.
    ordinary += c >= 0xA1 && c <= 0xF7 && trail >= 0xA1 && trail <= 0xFE;
    i += 2;
  }
  return characters ? static_cast<double>(ordinary) / static_cast<double>(characters) : 0;
}

Utf16Guess GuessUtf16(std::string_view bytes) {
  if (bytes.size() < 2 || bytes.size() % 2 != 0) return Utf16Guess::kNo;
  bool zero = false;
  for (const char c : bytes) zero = zero || c == '\0';
  const double little = Utf16Likeness(bytes, false), big = Utf16Likeness(bytes, true);
  const double best = little > big ? little : big;
  if (best < kLikely) return Utf16Guess::kNo;
  // Without a zero byte the pairs must read better as UTF-16 than as code
  // page 936: ASCII letters pair into ideographs too.
  if (!zero && (bytes.size() / 2 < kFewestUnits || AsciiPairs(bytes) >= kMostAsciiPairs ||
                Cp936Likeness(bytes) >= best))
    return Utf16Guess::kNo;
  return little >= big ? Utf16Guess::kLittleEndian : Utf16Guess::kBigEndian;
}

}  // namespace sfx::packer
