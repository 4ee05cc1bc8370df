/*
 * Works out in plain memory, with no drawing calls, which opaque colours a picture gives over a
 * background. ShownPixel holds the rule for a single pixel and uses BlendChannel for partial
 * alpha. ComposeOnBackground applies it to the whole picture, ComposeTiled to the part of a tiled
 * control that Intersect leaves.
 */
#include "ui/picture_drawing.h"

#include <algorithm>

namespace sfx::ui {

PixelRect Intersect(const PixelRect& a, const PixelRect& b) {
  PixelRect r{std::max(a.left, b.left), std::max(a.top, b.top), std::min(a.right, b.right),
              std::min(a.bottom, b.bottom)};
  // Rectangles that do not overlap would give inverted edges; returning zeros makes every empty
  // result compare equal.
  if (r.Empty()) return PixelRect{};
  return r;
}

std::uint8_t BlendChannel(std::uint8_t alpha, std::uint8_t picture, std::uint8_t background) {
  // Alpha 128, picture 200 and background 100 give (25600 + 12700) / 255 = 150.
  const unsigned value = (unsigned{alpha} * picture + (255u - alpha) * background) / 255u;
  return static_cast<std::uint8_t>(std::min(value, 255u));
}

std::uint32_t ShownPixel(PictureKind kind, std::uint32_t p, Rgb bg) {
  const std::uint8_t a = AlphaOf(p);
  if (kind == PictureKind::kBitmap || a == 0xFF) return p | kOpaque;
  // Where an icon's mask is set, DrawIconEx XORs the colour image onto the
  // background: usually black there, so the background shows unchanged.
  if (kind == PictureKind::kIcon && a == 0) {
    return Argb(0xFF, bg.r ^ RedOf(p), bg.g ^ GreenOf(p), bg.b ^ BlueOf(p));
  }
  return Argb(0xFF, BlendChannel(a, RedOf(p), bg.r), BlendChannel(a, GreenOf(p), bg.g),
              BlendChannel(a, BlueOf(p), bg.b));
}

std::vector<std::uint32_t> ComposeOnBackground(const Picture& picture, Rgb background) {
  std::vector<std::uint32_t> out(picture.pixels.size());
  std::transform(picture.pixels.begin(), picture.pixels.end(), out.begin(),
                 [&](std::uint32_t p) { return ShownPixel(picture.kind, p, background); });
  return out;
}

std::vector<std::uint32_t> ComposeTiled(const Picture* picture, int width, int height,
                                        Rgb background, const PixelRect& area) {
  const PixelRect clip = Intersect(area, PixelRect{0, 0, width, height});
  const std::uint32_t plain = Argb(0xFF, background.r, background.g, background.b);
  // An empty clip gives an empty vector, and the loops below then never index it.
  std::vector<std::uint32_t> out(static_cast<std::size_t>(clip.Width()) * clip.Height(), plain);
  if (picture == nullptr || picture->width <= 0 || picture->height <= 0) return out;
  for (int y = clip.top; y < clip.bottom; ++y) {
    // The clip never starts below 0, so the remainder is a valid row: y 250 in a picture 100 high
    // reads row 50.
    const int sy = y % picture->height;
    std::uint32_t* dst = &out[static_cast<std::size_t>(y - clip.top) * clip.Width()];
    for (int x = clip.left; x < clip.right; ++x) {
      dst[x - clip.left] = ShownPixel(picture->kind, picture->At(x % picture->width, sy), background);
    }
  }
  return out;
}

}  // namespace sfx::ui
