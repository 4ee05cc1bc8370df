#pragma once
// How a decoded picture looks on a control, worked out in pixels so that the
// window and the packer's preview show exactly the same thing.
#include <cstdint>
#include <vector>

#include "ui/picture.h"

namespace sfx::ui {

struct PixelRect {
  int left = 0, top = 0, right = 0, bottom = 0;
  int Width() const { return right > left ? right - left : 0; }
  int Height() const { return bottom > top ? bottom - top : 0; }
  bool Empty() const { return Width() == 0 || Height() == 0; }
  friend bool operator==(const PixelRect&, const PixelRect&) = default;
};

PixelRect Intersect(const PixelRect& a, const PixelRect& b);

// alpha/255 * picture + (1 - alpha/255) * background, truncated. Worked in
// integers, which is that value exactly: no rounding error can push a whole
// result just below itself before the truncation.
std::uint8_t BlendChannel(std::uint8_t alpha, std::uint8_t picture, std::uint8_t background);

// The opaque colour a picture pixel shows on `background`: bitmaps as they
// are, PNG and icon pixels blended by their alpha, except that an icon pixel
// of alpha 0 (its mask set) XORs its colour onto the background.
std::uint32_t ShownPixel(PictureKind kind, std::uint32_t pixel, Rgb background);

// Every pixel of the picture as it shows on `background`, at natural size.
std::vector<std::uint32_t> ComposeOnBackground(const Picture& picture, Rgb background);

// What a control of `width` x `height` shows inside `area` (its own client
// coordinates) when it tiles `picture` from its top-left corner over
// `background`: one copy at natural size at 0,0 and further copies to the
// right and below, clipped to the control. Without a picture, plain
// background. The result has the size of `area` clipped to the control, top
// row first, every pixel opaque.
std::vector<std::uint32_t> ComposeTiled(const Picture* picture, int width, int height,
                                        Rgb background, const PixelRect& area);

}  // namespace sfx::ui
