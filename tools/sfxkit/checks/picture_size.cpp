/*
 * Reads a picture's width and height from fixed header fields, with no pixel decoding.
 * ClaimedPictureSize lets DetectPictureFormat choose the layout, then reads PNG, GIF and PCX
 * fields in place and passes BMP and JPEG to helpers. Every path checks the length before it
 * reads. The numbers are returned as found, so a caller must still test them for zero or negative
 * values.
 */
#include "picture_size.h"

#include <cstdlib>

#include "ui/picture_format.h"

namespace sfx::packer {
namespace {

using text::ReadLe16;
using text::ReadLe32;
using ui::DetectPictureFormat;
using ui::PictureFormat;

// Reads big-endian bytes without a bounds check, so callers test the length first: 01 2C gives
// 300.
std::int64_t Big(ByteView b, std::size_t at, std::size_t bytes) {
  std::uint64_t v = 0;
  for (std::size_t i = 0; i < bytes; ++i) v = v << 8 | static_cast<unsigned char>(b[at + i]);
  return static_cast<std::int64_t>(v);
}

std::optional<ClaimedSize> Bmp(ByteView b) {
  if (b.size() < 26) return std::nullopt;
  const std::int64_t header = ReadLe32(b, 14);
  // The 12-byte header holds 16-bit sides; the others accepted below hold 32-bit ones.
  if (header == 12) return ClaimedSize{ReadLe16(b, 18), ReadLe16(b, 20)};
  if (header != 40 && header != 52 && header != 56 && header != 64 && header != 108 && header != 124)
    return std::nullopt;
  // Rows stored top-down give a negative height.
  const auto height = static_cast<std::int32_t>(ReadLe32(b, 22));
  return ClaimedSize{static_cast<std::int32_t>(ReadLe32(b, 18)), std::llabs(height)};
}

// The first frame header: SOF0 to SOF15, leaving out DHT, JPG and DAC.
std::optional<ClaimedSize> Jpeg(ByteView b) {
  for (std::size_t at = 2; at + 9 <= b.size();) {
    if (static_cast<unsigned char>(b[at]) != 0xFF) return std::nullopt;
    const auto marker = static_cast<unsigned char>(b[at + 1]);
    if (marker == 0xFF) {
      ++at;
      continue;
    }
    // Height comes before width in a frame header.
    if (marker >= 0xC0 && marker <= 0xCF && marker != 0xC4 && marker != 0xC8 && marker != 0xCC)
      return ClaimedSize{Big(b, at + 7, 2), Big(b, at + 5, 2)};
    // The segment length counts its own two bytes but not the marker's, hence the extra 2: length
    // 16 moves on by 18.
    at += 2 + static_cast<std::size_t>(Big(b, at + 2, 2));
  }
  return std::nullopt;
}

}  // namespace

std::optional<ClaimedSize> ClaimedPictureSize(ByteView b) {
  switch (DetectPictureFormat(b)) {
    case PictureFormat::kBmp:
      return Bmp(b);
    case PictureFormat::kPng:
      if (b.size() < 24 || b.substr(12, 4) != "IHDR") return std::nullopt;
      return ClaimedSize{Big(b, 16, 4), Big(b, 20, 4)};
    case PictureFormat::kGif:
      if (b.size() < 10) return std::nullopt;
      return ClaimedSize{ReadLe16(b, 6), ReadLe16(b, 8)};
    case PictureFormat::kJpeg:
      return Jpeg(b);
    case PictureFormat::kPcx256:
    case PictureFormat::kPcxMono:
      if (b.size() < 12) return std::nullopt;
      // The window's corners, both inclusive.
      return ClaimedSize{std::int64_t{ReadLe16(b, 8)} - ReadLe16(b, 4) + 1,
                         std::int64_t{ReadLe16(b, 10)} - ReadLe16(b, 6) + 1};
    default:
      return std::nullopt;
  }
}

}  // namespace sfx::packer
