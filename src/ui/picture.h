#pragma once
// A decoded picture in one portable form: 32-bit pixels, top row first,
// each 0xAARRGGBB (in memory on a little-endian machine: B, G, R, A, which is
// also a Windows top-down 32-bit DIB). What the alpha byte means depends on
// the kind: bitmaps are always opaque, PNG pixels are blended onto the
// background, icon pixels are what DrawIconEx shows: alpha 0 where the mask
// is set (the colour is then XORed onto the background), or the image's own
// alpha for 32-bit and PNG images, whose fully transparent pixels are black.
#include <cstdint>
#include <vector>

#include "text/byte_buffer.h"

namespace sfx::ui {

enum class PictureKind {
  kBitmap,  // BMP, JPEG, PCX, first image of a GIF: drawn opaque
  kAlpha,   // PNG: blended onto the control's background colour
  kIcon,    // ICO, CUR: transparent where the mask says so
};

// The image that an icon file's directory selected, as an icon is made from
// it: the image data, the size from its header, the bit count at byte 14.
struct IconResource {
  ByteBuffer data;
  int width = 0;
  int height = 0;
  int bitCount = 0;
};

struct Picture {
  PictureKind kind = PictureKind::kBitmap;
  int width = 0;
  int height = 0;
  std::vector<std::uint32_t> pixels;  // width * height, rows top-down
  IconResource icon;                  // kIcon only: what the system icon is made from

  std::uint32_t At(int x, int y) const { return pixels[static_cast<std::size_t>(y) * width + x]; }
};

struct Rgb {
  std::uint8_t r = 0, g = 0, b = 0;
  friend bool operator==(const Rgb&, const Rgb&) = default;
};

inline constexpr std::uint32_t kOpaque = 0xFF000000u;

inline std::uint32_t Argb(std::uint32_t a, std::uint32_t r, std::uint32_t g, std::uint32_t b) {
  return a << 24 | r << 16 | g << 8 | b;
}
inline std::uint8_t AlphaOf(std::uint32_t p) { return static_cast<std::uint8_t>(p >> 24); }
inline std::uint8_t RedOf(std::uint32_t p) { return static_cast<std::uint8_t>(p >> 16); }
inline std::uint8_t GreenOf(std::uint32_t p) { return static_cast<std::uint8_t>(p >> 8); }
inline std::uint8_t BlueOf(std::uint32_t p) { return static_cast<std::uint8_t>(p); }

// Decoders refuse pictures larger than this before allocating: a few bytes of
// header may claim any size, and a cover is a 94 x 300 strip.
inline constexpr std::uint64_t kMaxPicturePixels = 16u * 1024 * 1024;
inline constexpr int kMaxPictureSide = 32767;

inline bool AcceptableSize(std::int64_t width, std::int64_t height) {
  return width > 0 && height > 0 && width <= kMaxPictureSide && height <= kMaxPictureSide &&
         static_cast<std::uint64_t>(width) * static_cast<std::uint64_t>(height) <= kMaxPicturePixels;
}

// A fresh picture of the given size, every pixel `fill`.
inline Picture MakePicture(PictureKind kind, int width, int height, std::uint32_t fill = kOpaque) {
  Picture p;
  p.kind = kind;
  p.width = width;
  p.height = height;
  p.pixels.assign(static_cast<std::size_t>(width) * height, fill);
  return p;
}

// Icons with their own alpha are blended, never XORed: a colour under alpha
// 0 must not show, so it is made black.
inline Picture ClearTransparentColours(Picture p) {
  for (auto& px : p.pixels) {
    if (AlphaOf(px) == 0) px = 0;
  }
  return p;
}

}  // namespace sfx::ui
