/*
 * Checks how a decoded picture becomes the pixels on screen. BlendChannel mixes one colour
 * channel, ShownPixel picks copy, blend or XOR by picture kind and alpha, and ComposeTiled repeats
 * the picture over a canvas and returns only the area asked for. CoverPicture is tested apart,
 * with a decoder that counts its calls.
 */
#include <gtest/gtest.h>

#include "ui/cover_picture.h"
#include "ui/picture_drawing.h"

namespace sfx::ui {
namespace {

constexpr Rgb kButtonFace{240, 240, 240};

TEST(Blend, TruncatesTheExactValue) {
  struct Case { int alpha, picture, background, shown; };
  // The result is (alpha * picture + (255 - alpha) * background) / 255 rounded down; the last row
  // gives 51524 / 255 = 202.05, so 202.
  const Case cases[] = {
      {255, 10, 240, 10},   // opaque: the picture
      {0, 10, 240, 240},    // transparent: the background
      {128, 0, 255, 127},   // 127/255 * 255 = 127 exactly, not 126.999...
      {128, 255, 0, 128},
      {1, 255, 0, 1},
      {254, 0, 255, 1},     // 1/255 * 255 = 1
      {100, 200, 240, 224}, // 78.43 + 145.88 = 224.31
      {41, 4, 240, 202},    // 0.64 + 201.41 = 202.05
  };
  for (const Case& c : cases) {
    EXPECT_EQ(BlendChannel(static_cast<std::uint8_t>(c.alpha), static_cast<std::uint8_t>(c.picture),
                           static_cast<std::uint8_t>(c.background)),
              c.shown)
        << c.alpha << " " << c.picture << " on " << c.background;
  }
}

TEST(Blend, OnlyAlphaPicturesAndIconsAreBlended) {
  // On a background of 240, alpha 128 leaves 127 * 240 / 255 = 119.5, cut to 119 or 0x77.
  const std::uint32_t half = 0x80000000;  // half-transparent black
  EXPECT_EQ(ShownPixel(PictureKind::kAlpha, half, kButtonFace), 0xFF777777u);
  EXPECT_EQ(ShownPixel(PictureKind::kIcon, 0x00000000, kButtonFace), 0xFFF0F0F0u);  // masked, black
  // With alpha 0 an icon's colour is XORed onto the background, 0x12 ^ 0xF0 = 0xE2, so only black
  // leaves the background unchanged.
  EXPECT_EQ(ShownPixel(PictureKind::kIcon, 0x00123456, kButtonFace), 0xFFE2C4A6u);  // masked, XORed
  EXPECT_EQ(ShownPixel(PictureKind::kIcon, 0x80000000, kButtonFace), 0xFF777777u);  // own alpha
  // A plain bitmap's alpha byte is ignored, so the same value shows as solid black.
  EXPECT_EQ(ShownPixel(PictureKind::kBitmap, half, kButtonFace), 0xFF000000u);
}

// 3 x 2 picture with distinct pixels, so every tile position shows.
Picture Numbered(PictureKind kind) {
  Picture p = MakePicture(kind, 3, 2);
  for (std::uint32_t i = 0; i < 6; ++i) p.pixels[i] = 0xFF000000 | (i + 1);
  return p;
}

TEST(Tiling, RepeatsFromTheTopLeftAndClipsAtTheCanvasEdge) {
  const Picture p = Numbered(PictureKind::kBitmap);
  const auto shown = ComposeTiled(&p, 7, 3, kButtonFace, PixelRect{0, 0, 7, 3});
  ASSERT_EQ(shown.size(), 21u);
  const std::vector<std::uint32_t> expected = {
      1, 2, 3, 1, 2, 3, 1,
      4, 5, 6, 4, 5, 6, 4,
      1, 2, 3, 1, 2, 3, 1,
  };
  for (std::size_t i = 0; i < expected.size(); ++i) EXPECT_EQ(shown[i], 0xFF000000 | expected[i]) << i;
}

TEST(Tiling, RepaintAreaIsClippedToTheCanvasAndKeepsTilePositions) {
  const Picture p = Numbered(PictureKind::kBitmap);
  // Area from 4,1 reaching past the 7 x 3 canvas: 3 x 2 pixels remain.
  const auto shown = ComposeTiled(&p, 7, 3, kButtonFace, PixelRect{4, 1, 20, 20});
  // Tiles count from the canvas origin, not from the area: x 4, y 1 is column 4 mod 3 = 1 of row
  // 1, pixel 5.
  EXPECT_EQ(shown, (std::vector<std::uint32_t>{0xFF000005, 0xFF000006, 0xFF000004,
                                               0xFF000002, 0xFF000003, 0xFF000001}));
  EXPECT_TRUE(ComposeTiled(&p, 7, 3, kButtonFace, PixelRect{8, 0, 9, 3}).empty());
}

TEST(Tiling, LargerPictureShowsOnlyItsTopLeftPart) {
  Picture big = MakePicture(PictureKind::kBitmap, 200, 400);
  // y passes 255, so it is masked to fit the channel: row 299 gets green 43.
  for (int y = 0; y < 400; ++y)
    for (int x = 0; x < 200; ++x) big.pixels[y * 200 + x] = Argb(0xFF, x, y & 0xFF, 0);
  const auto shown = ComposeTiled(&big, 94, 300, kButtonFace, PixelRect{0, 0, 94, 300});
  EXPECT_EQ(shown[0], big.At(0, 0));
  // The result is indexed by the area's width of 94, not the picture's 200.
  EXPECT_EQ(shown[299 * 94 + 93], big.At(93, 299));
}

TEST(Tiling, TransparentPngPixelsShowTheBackgroundAndNoPictureIsPlain) {
  Picture png = MakePicture(PictureKind::kAlpha, 2, 1);
  png.pixels = {0x00FF0000, 0xFF0000FF};
  const auto shown = ComposeTiled(&png, 4, 1, Rgb{1, 2, 3}, PixelRect{0, 0, 4, 1});
  EXPECT_EQ(shown, (std::vector<std::uint32_t>{0xFF010203, 0xFF0000FF, 0xFF010203, 0xFF0000FF}));
  EXPECT_EQ(ComposeTiled(nullptr, 2, 1, Rgb{1, 2, 3}, PixelRect{0, 0, 2, 1}),
            (std::vector<std::uint32_t>{0xFF010203, 0xFF010203}));
}

TEST(CoverPicture, DecodesOncePerSettingAcrossRepaints) {
  int decodes = 0;
  // The width equals the byte count, so a later Get shows which setting was decoded: "good" gives
  // 4, "better" 6.
  CoverPicture cover([&](ByteView bytes) -> std::optional<Picture> {
    ++decodes;
    if (bytes == "bad") return std::nullopt;
    return MakePicture(PictureKind::kBitmap, static_cast<int>(bytes.size()), 1);
  });
  EXPECT_EQ(cover.Get(), nullptr);
  EXPECT_EQ(decodes, 0) << "nothing set, nothing decoded";

  cover.Set("good");
  for (int paint = 0; paint < 5; ++paint) {
    ASSERT_NE(cover.Get(), nullptr);
    EXPECT_EQ(cover.Get()->width, 4);
  }
  // The ten Get calls in the loop share one decode.
  EXPECT_EQ(decodes, 1);

  cover.Set("bad");
  for (int paint = 0; paint < 5; ++paint) EXPECT_EQ(cover.Get(), nullptr);
  EXPECT_EQ(decodes, 2) << "bytes that gave nothing are dropped, not retried";

  cover.Set("better");
  EXPECT_EQ(cover.Get()->width, 6);
  EXPECT_EQ(decodes, 3);
}

}  // namespace
}  // namespace sfx::ui
