#include <cstdint>

#include "ui/picture_decoders.h"

namespace sfx::ui {

namespace {

constexpr std::size_t kHeaderSize = 128;
constexpr std::size_t kPaletteSize = 769;  // 0x0C, then 256 RGB triples

unsigned char U8(ByteView b, std::size_t at) { return static_cast<unsigned char>(b[at]); }

// Expands the run-length data: a byte of 0xC0 or above repeats the next byte
// (its low six bits) times, any other byte stands for itself. Runs may cross
// the end of a scan line, as some writers let them.
bool Expand(ByteView data, std::vector<unsigned char>& out) {
  std::size_t at = 0, filled = 0;
  while (filled < out.size()) {
    if (at >= data.size()) return false;
    unsigned char b = U8(data, at++);
    std::size_t count = 1;
    if (b >= 0xC0) {
      if (at >= data.size()) return false;
      count = b & 0x3F;
      b = U8(data, at++);
    }
    for (; count > 0 && filled < out.size(); --count) out[filled++] = b;
  }
  return true;
}

}  // namespace

std::optional<Picture> DecodePcx(ByteView file) {
  if (file.size() < kHeaderSize || U8(file, 0) != 0x0A || U8(file, 2) != 1) return std::nullopt;
  const int bits = U8(file, 3);
  const int planes = U8(file, 65);
  const bool eightBit = bits == 8 && U8(file, 1) <= 5;
  const bool mono = bits == 1 && U8(file, 1) == 3;
  // Eight bits in three planes is a true-colour picture: each scan line is
  // its red, green and blue lines one after another, and there is no palette.
  const bool trueColour = eightBit && planes == 3;
  const bool colour256 = eightBit && planes == 1;
  if (!(colour256 || trueColour || (mono && planes == 1))) return std::nullopt;
  const int xMin = text::ReadLe16(file, 4), yMin = text::ReadLe16(file, 6);
  const int xMax = text::ReadLe16(file, 8), yMax = text::ReadLe16(file, 10);
  const std::int64_t width = std::int64_t{xMax} - xMin + 1, height = std::int64_t{yMax} - yMin + 1;
  const std::size_t bytesPerLine = text::ReadLe16(file, 66);
  if (!AcceptableSize(width, height) || bytesPerLine * 8 < static_cast<std::size_t>(width) * bits) {
    return std::nullopt;
  }

  std::uint32_t palette[256];
  ByteView data = file.substr(kHeaderSize);
  if (colour256) {
    if (file.size() < kHeaderSize + kPaletteSize || U8(file, file.size() - kPaletteSize) != 0x0C) {
      return std::nullopt;
    }
    const std::size_t at = file.size() - kPaletteSize + 1;
    for (int i = 0; i < 256; ++i) {
      palette[i] = Argb(0xFF, U8(file, at + i * 3), U8(file, at + i * 3 + 1), U8(file, at + i * 3 + 2));
    }
    data = data.substr(0, data.size() - kPaletteSize);
  } else if (mono) {
    palette[0] = Argb(0xFF, 0, 0, 0);
    palette[1] = Argb(0xFF, 255, 255, 255);
  }

  // A pair of bytes expands to at most 63: data too short for the claimed
  // lines is refused before anything is allocated for them.
  const std::size_t lineSize = bytesPerLine * static_cast<std::size_t>(planes);
  const std::size_t rawSize = lineSize * static_cast<std::size_t>(height);
  if (rawSize / 32 > data.size()) return std::nullopt;
  std::vector<unsigned char> raw(rawSize);
  if (!Expand(data, raw)) return std::nullopt;
  Picture out = MakePicture(PictureKind::kBitmap, static_cast<int>(width), static_cast<int>(height));
  for (std::int64_t y = 0; y < height; ++y) {
    const unsigned char* line = &raw[static_cast<std::size_t>(y) * lineSize];
    std::uint32_t* dst = &out.pixels[static_cast<std::size_t>(y) * out.width];
    for (std::int64_t x = 0; x < width; ++x) {
      if (trueColour) {
        dst[x] = Argb(0xFF, line[x], line[bytesPerLine + x], line[2 * bytesPerLine + x]);
      } else {
        dst[x] = colour256 ? palette[line[x]] : palette[(line[x / 8] >> (7 - x % 8)) & 1];
      }
    }
  }
  return out;
}

}  // namespace sfx::ui
