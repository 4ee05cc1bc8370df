#include <gtest/gtest.h>

#include "ui/decode_picture.h"
#include "ui/icon_file.h"
#include "unit/ui/picture_fixtures.h"

namespace sfx::ui {
namespace {

using test::IconDib32;
using test::IconEntry;
using test::IconFile;

// A width x width 32-bit image filled with one colour: which image was
// chosen shows in the decoded pixels.
IconEntry Image(int width, int colours, std::uint32_t colour) {
  const std::size_t n = static_cast<std::size_t>(width) * width;
  return IconEntry{width, colours, 32,
                   IconDib32(width, width, std::vector<std::uint32_t>(n, colour), std::vector<bool>(n, false))};
}

std::uint32_t ChosenColour(const ByteBuffer& file, int width) {
  const auto image = SelectIconImage(file, width);
  if (!image) return 0;
  return text::ReadLe32(image->data, 40);  // first stored pixel
}

TEST(IconSelection, FirstEntryOfTheWidthWithSixteenColoursOrMoreWins) {
  const ByteBuffer file = IconFile({Image(16, 16, 0x11), Image(32, 16, 0x22), Image(32, 255, 0x33),
                                    Image(16, 255, 0x44)});
  EXPECT_EQ(ChosenColour(file, 32), 0x22u);  // the later one with more colours loses
  EXPECT_EQ(ChosenColour(file, 16), 0x11u);
}

TEST(IconSelection, ColourCountZeroNeverQualifiesSoTheLastImageIsTaken) {
  const ByteBuffer file = IconFile({Image(32, 0, 0x11), Image(16, 0, 0x22), Image(48, 0, 0x33)});
  EXPECT_EQ(ChosenColour(file, 32), 0x33u);
  EXPECT_EQ(ChosenColour(file, 16), 0x33u);
  const auto image = SelectIconImage(file, 32);
  ASSERT_TRUE(image);
  EXPECT_EQ(image->width, 48);  // from the image header, height halved
  EXPECT_EQ(image->height, 48);
  EXPECT_EQ(image->bitCount, 32);
}

TEST(IconSelection, FewerThanSixteenColoursDoesNotQualify) {
  const ByteBuffer file = IconFile({Image(32, 8, 0x11), Image(32, 2, 0x22)});
  EXPECT_EQ(ChosenColour(file, 32), 0x22u);
}

TEST(IconSelection, CursorFilesAreReadTheSameWay) {
  const ByteBuffer file = IconFile({Image(32, 16, 0x55)}, 2);
  EXPECT_EQ(ChosenColour(file, 32), 0x55u);
  const auto picture = DecodePicture(file);
  ASSERT_TRUE(picture);
  EXPECT_EQ(picture->kind, PictureKind::kIcon);
}

TEST(IconSelection, DamagedFilesGiveNothing) {
  const ByteBuffer good = IconFile({Image(32, 16, 0x55)});
  ASSERT_TRUE(SelectIconImage(good, 32));
  EXPECT_FALSE(SelectIconImage(ByteView(good).substr(0, 5), 32)) << "short header";
  EXPECT_FALSE(SelectIconImage(ByteView(good).substr(0, 20), 32)) << "short directory";
  EXPECT_FALSE(SelectIconImage(ByteView(good).substr(0, good.size() - 1), 32)) << "image runs past the end";
  ByteBuffer farOffset = good;
  farOffset[18] = '\xFF';  // offset high byte
  EXPECT_FALSE(SelectIconImage(farOffset, 32));
  ByteBuffer hugeSize = good;
  hugeSize[14 + 3 - 0] = '\xFF';  // size high byte: size + offset wraps 32 bits
  hugeSize[17] = '\xFF';
  EXPECT_FALSE(SelectIconImage(hugeSize, 32));
  ByteBuffer tinyImage = IconFile({IconEntry{32, 16, 4, ByteBuffer(12, '\x28')}});
  EXPECT_FALSE(SelectIconImage(tinyImage, 32)) << "image shorter than its header";
  ByteBuffer reserved = good;
  reserved[0] = 1;
  EXPECT_FALSE(SelectIconImage(reserved, 32));
}

TEST(IconPixels, MaskMakesPixelsTransparentAndAlphaWinsWhenPresent) {
  const std::vector<std::uint32_t> colours = {0x00FF0000, 0x0000FF00, 0x000000FF, 0x00FFFFFF};
  const ByteBuffer masked = IconFile({IconEntry{2, 16, 32, IconDib32(2, 2, colours, {true, false, false, true})}});
  const auto picture = DecodePicture(masked);
  ASSERT_TRUE(picture);
  EXPECT_EQ(picture->pixels, (std::vector<std::uint32_t>{0x00FF0000, 0xFF00FF00, 0xFF0000FF, 0x00FFFFFF}));

  // With alpha the mask is not used; a colour under alpha 0 is cleared so
  // that it is blended away rather than XORed onto the background.
  const std::vector<std::uint32_t> withAlpha = {0x80FF0000, 0xFF00FF00, 0x000000FF, 0x40FFFFFF};
  const ByteBuffer alpha = IconFile({IconEntry{2, 16, 32, IconDib32(2, 2, withAlpha, {true, true, false, false})}});
  const auto blended = DecodePicture(alpha);
  ASSERT_TRUE(blended);
  EXPECT_EQ(blended->pixels, (std::vector<std::uint32_t>{0x80FF0000, 0xFF00FF00, 0x00000000, 0x40FFFFFF}));
}

TEST(IconPixels, PngImageTakesItsSizeFromItsOwnHeader) {
  // A PNG image has no bitmap header and no doubled height: 3 x 2 from IHDR.
  const ByteBuffer png = test::SmallPng();
  const ByteBuffer file = IconFile({IconEntry{32, 16, 32, png}});
  const auto image = SelectIconImage(file, 32);
  ASSERT_TRUE(image);
  EXPECT_TRUE(image->isPng);
  EXPECT_EQ(image->width, 3);
  EXPECT_EQ(image->height, 2);
  const auto picture = DecodePicture(file);
  ASSERT_TRUE(picture);
  EXPECT_EQ(picture->kind, PictureKind::kIcon);
  EXPECT_EQ(picture->At(2, 1), 0xFF101112u);
}

}  // namespace
}  // namespace sfx::ui
