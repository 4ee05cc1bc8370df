/*
 * Reads the width and height a picture claims in its header, without decoding any pixels. The
 * detected format decides which offsets and byte order apply, and each branch checks the length
 * before it reads. Data that is too short or of another format gives nullopt. The numbers are not
 * judged here: they can be zero, negative or huge, and the caller must test them.
 */
#include "picture_size.h"

#include <cstdlib>

#include "ui/picture_format.h"

namespace sfx::packer {
namespace {

// The caller makes sure that at + bytes lies inside `b`. The bytes 2C 01 give 0x012C = 300.
std::int64_t Little(ByteView b, std::size_t at, std::size_t bytes) {
  std::uint64_t v = 0;
  for (std::size_t i = bytes; i-- > 0;) v = v << 8 | static_cast<unsigned char>(b[at + i]);
  return static_cast<std::int64_t>(v);
}

std::int64_t Big(ByteView b, std::size_t at, std::size_t bytes) {
  std::uint64_t v = 0;
  for (std::size_t i = 0; i < bytes; ++i) v = v << 8 | static_cast<unsigned char>(b[at + i]);
  return static_cast<std::int64_t>(v);
}

std::optional<ClaimedSize> Bmp(ByteView b) {
  // The last field read below ends at byte 26.
  if (b.size() < 26) return std::nullopt;
  const std::int64_t header = Little(b, 14, 4);
  // The 12-byte header stores 16-bit sizes, the longer ones 32-bit sizes.
  if (header == 12) return ClaimedSize{Little(b, 18, 2), Little(b, 20, 2)};
  if (header != 40 && header != 52 && header != 56 && header != 64 && header != 108 && header != 124)
    return std::nullopt;
  // Rows stored top-down give a negative height.
  const auto height = static_cast<std::int32_t>(static_cast<std::uint32_t>(Little(b, 22, 4)));
  // The detour through int32_t restores the sign: 0xFFFFFED4 becomes -300, and so a height of 300.
  return ClaimedSize{static_cast<std::int32_t>(static_cast<std::uint32_t>(Little(b, 18, 4))), std::llabs(height)};
}

// The first frame header: SOF0 to SOF15, leaving out DHT, JPG and DAC.
std::optional<ClaimedSize> Jpeg(ByteView b) {
  // Starts behind the two-byte start marker. Nine bytes reach from a marker through length,
  // precision, height and width.
  for (std::size_t at = 2; at + 9 <= b.size();) {
    if (static_cast<unsigned char>(b[at]) != 0xFF) return std::nullopt;
    const auto marker = static_cast<unsigned char>(b[at + 1]);
    // A marker may be preceded by extra FF bytes; step over one at a time.
    if (marker == 0xFF) {
      ++at;
      continue;
    }
    if (marker >= 0xC0 && marker <= 0xCF && marker != 0xC4 && marker != 0xC8 && marker != 0xCC)
      return ClaimedSize{Big(b, at + 7, 2), Big(b, at + 5, 2)};
    // The length counts its own two bytes but not the marker's: 16 moves on by 18. Even a length
    // of 0 moves on by 2, so the loop ends.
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
      return ClaimedSize{Little(b, 6, 2), Little(b, 8, 2)};
    case PictureFormat::kJpeg:
      return Jpeg(b);
    case PictureFormat::kPcx256:
    case PictureFormat::kPcxMono:
      if (b.size() < 12) return std::nullopt;
      // PCX stores the first and last column and row, both included: 0 and 93 make 94. Swapped
      // corners give zero or less.
      return ClaimedSize{Little(b, 8, 2) - Little(b, 4, 2) + 1, Little(b, 10, 2) - Little(b, 6, 2) + 1};
    default:
      return std::nullopt;
  }
}

}  // namespace sfx::packer
