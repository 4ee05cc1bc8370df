// BMP and PCX variants built in memory: every bit depth and header form the
// real test images do not cover.
#include <gtest/gtest.h>

#include "ui/decode_picture.h"
#include "unit/ui/picture_fixtures.h"

namespace sfx::ui {
namespace {

using test::Bmp;
using test::DibFixture;

// The 2 x 2 picture every case below stores: red, green / blue, white.
const std::vector<std::uint32_t> kExpected = {0xFFFF0000, 0xFF00FF00, 0xFF0000FF, 0xFFFFFFFF};
// Index 0 is red, 1 green, 2 blue, 3 white; decoding adds the opaque alpha seen in kExpected.
const std::vector<std::uint32_t> kPalette = {0xFF0000, 0x00FF00, 0x0000FF, 0xFFFFFF};

// Takes ints because a braced list of char would reject constants such as 255 as narrowing where
// char is signed.
ByteBuffer Bytes(std::initializer_list<int> values) {
  ByteBuffer out;
  for (int v : values) out.push_back(static_cast<char>(v));
  return out;
}

struct BmpCase {
  const char* name;
  DibFixture fixture;
};

// Uncompressed rows are padded to 4 bytes, so two 24-bit pixels take 6 bytes plus 2. A negative
// height means top-down rows. In 555 form 0x7C00 is red and 0x03E0 green. In Rle4 the pair 2, 0x23
// paints indexes 2 and 3; 0, 0 ends a row and 0, 1 the picture.
std::vector<BmpCase> BmpCases() {
  return {
      // Bottom-up: the blue/white row is stored first.
      {"Bits24BottomUp", {2, 2, 24, 0, {}, Bytes({255, 0, 0, 255, 255, 255, 0, 0, 0, 0, 255, 0, 255, 0, 0, 0})}},
      {"Bits24TopDown", {2, -2, 24, 0, {}, Bytes({0, 0, 255, 0, 255, 0, 0, 0, 255, 0, 0, 255, 255, 255, 255, 0})}},
      {"Bits32", {2, 2, 32, 0, {}, Bytes({255, 0, 0, 0, 255, 255, 255, 0, 0, 0, 255, 0, 0, 255, 0, 0})}},
      {"Bits16Default555", {2, 2, 16, 0, {}, Bytes({0x1F, 0, 0xFF, 0x7F, 0, 0x7C, 0xE0, 0x03})}},
      {"Bits8", {2, 2, 8, 0, kPalette, Bytes({2, 3, 0, 0, 0, 1, 0, 0})}},
      {"Bits4", {2, 2, 4, 0, kPalette, Bytes({0x23, 0, 0, 0, 0x01, 0, 0, 0})}},
      {"Rle8", {2, 2, 8, 1, kPalette, Bytes({1, 2, 1, 3, 0, 0, 1, 0, 1, 1, 0, 1})}},
      {"Rle4", {2, 2, 4, 2, kPalette, Bytes({2, 0x23, 0, 0, 2, 0x01, 0, 1})}},
  };
}

class BmpVariantTest : public testing::TestWithParam<BmpCase> {};

TEST_P(BmpVariantTest, DecodesToTheSamePicture) {
  const ByteBuffer file = Bmp(GetParam().fixture);
  const auto picture = DecodePicture(file);
  ASSERT_TRUE(picture);
  EXPECT_EQ(picture->kind, PictureKind::kBitmap);
  EXPECT_EQ(picture->width, 2);
  EXPECT_EQ(picture->height, 2);
  EXPECT_EQ(picture->pixels, kExpected);
  // The missing byte may be mere padding, as in the 24-bit cases, or half of the run-length end
  // marker; the file is refused all the same.
  EXPECT_FALSE(DecodePicture(ByteView(file).substr(0, file.size() - 1)))
      << "one byte short of the pixel data";
}

INSTANTIATE_TEST_SUITE_P(Table, BmpVariantTest, testing::ValuesIn(BmpCases()),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(Bmp, SevenBytesGiveNothing) {
  const ByteBuffer file = Bmp(BmpCases()[0].fixture);
  // Both cuts fall inside the 14-byte file header; the whole file decodes, so only the cut causes
  // the refusal.
  EXPECT_FALSE(DecodePicture(ByteView(file).substr(0, 7)));
  EXPECT_FALSE(DecodePicture(ByteView(file).substr(0, 8)));
  EXPECT_TRUE(DecodePicture(file));
}

TEST(Bmp, RunLengthAbsoluteRunsDeltasAndSkippedPixels) {
  // One row of 4: an absolute run of 3 (padded to 16 bits), then a delta of
  // one pixel right that leaves the last pixel unpainted (black).
  DibFixture rle8{5, 1, 8, 1, kPalette, Bytes({0, 3, 1, 2, 3, 0, 0, 2, 1, 0, 0, 1})};
  const auto picture = DecodePicture(Bmp(rle8));
  ASSERT_TRUE(picture);
  // After three painted pixels the delta moves from x 3 to 4 and the end marker follows. Pixels 3
  // and 4 come out opaque black, not as palette entry 0, which is red.
  EXPECT_EQ(picture->pixels, (std::vector<std::uint32_t>{0xFF00FF00, 0xFF0000FF, 0xFFFFFFFF, 0xFF000000,
                                                         0xFF000000}));
  // The three indexes take two bytes, with half a byte spare, so no padding follows.
  DibFixture rle4{4, 1, 4, 2, kPalette, Bytes({0, 3, 0x12, 0x30, 0, 1})};
  const auto four = DecodePicture(Bmp(rle4));
  ASSERT_TRUE(four);
  EXPECT_EQ(four->pixels, (std::vector<std::uint32_t>{0xFF00FF00, 0xFF0000FF, 0xFFFFFFFF, 0xFF000000}));
}

TEST(Bmp, OneBitUsesItsTwoColourPalette) {
  // The highest bit is the leftmost pixel: 101 selects entries 1, 0, 1.
  DibFixture fixture{3, 1, 1, 0, {0x102030, 0xA0B0C0}, Bytes({0b10100000, 0, 0, 0})};
  const auto picture = DecodePicture(Bmp(fixture));
  ASSERT_TRUE(picture);
  EXPECT_EQ(picture->pixels, (std::vector<std::uint32_t>{0xFFA0B0C0, 0xFF102030, 0xFFA0B0C0}));
}

TEST(Bmp, ClaimedSizesBeyondTheDataGiveNothing) {
  // Would need 90000 x 30000 = 2.7 billion bytes, more than a signed 32-bit size holds, against 4
  // present.
  DibFixture huge{30000, 30000, 24, 0, {}, Bytes({0, 0, 0, 0})};
  EXPECT_FALSE(DecodePicture(Bmp(huge)));
  DibFixture rleRunsOff{2, 2, 8, 1, kPalette, Bytes({5, 1, 0, 1})};  // a run of 5 in a row of 2
  EXPECT_FALSE(DecodePicture(Bmp(rleRunsOff)));
  // Two rows of 4 bytes would be enough data, so the depth alone gets it refused.
  DibFixture badDepth{2, 2, 7, 0, {}, Bytes({0, 0, 0, 0, 0, 0, 0, 0})};
  EXPECT_FALSE(DecodePicture(Bmp(badDepth)));
}

TEST(Pcx, TwoHundredFiftySixColoursWithPaletteAtTheEnd) {
  // Index 200 lies past the four given colours, and the fixture fills those entries with black.
  const ByteBuffer file = test::Pcx256(3, 2, {0, 1, 2, 3, 200, 0}, {0xFF0000, 0x00FF00, 0x0000FF, 0xFFFFFF});
  const auto picture = DecodePicture(file);
  ASSERT_TRUE(picture);
  EXPECT_EQ(picture->width, 3);
  EXPECT_EQ(picture->height, 2);
  EXPECT_EQ(picture->pixels, (std::vector<std::uint32_t>{0xFFFF0000, 0xFF00FF00, 0xFF0000FF, 0xFFFFFFFF,
                                                         0xFF000000, 0xFFFF0000}));
  ByteBuffer noMarker = file;
  // The marker byte stands just before the 768 palette bytes at the end.
  noMarker[noMarker.size() - 769] = 0;
  EXPECT_FALSE(DecodePicture(noMarker));
  EXPECT_FALSE(DecodePicture(ByteView(file).substr(0, 140)));
}

TEST(Pcx, ThreePlanesOfEightBitsAreATrueColourPicture) {
  // Each row is 3 planes of 4 bytes and each byte takes two in the file, so the 8 bytes cut off
  // below are the last row's blue plane.
  const ByteBuffer file = test::Pcx24(3, 2, {0xFF0000, 0x00FF00, 0x0000FF, 0x123456, 0xC0C1C2, 0x000000});
  const auto picture = DecodePicture(file);
  ASSERT_TRUE(picture);
  EXPECT_EQ(picture->width, 3);
  EXPECT_EQ(picture->height, 2);
  EXPECT_EQ(picture->pixels, (std::vector<std::uint32_t>{0xFFFF0000, 0xFF00FF00, 0xFF0000FF, 0xFF123456,
                                                         0xFFC0C1C2, 0xFF000000}));
  // The planes must all be there: one plane's worth of data is damage.
  EXPECT_FALSE(DecodePicture(ByteView(file).substr(0, file.size() - 8)));
}

TEST(Pcx, LinesClaimedBeyondWhatTheDataCanHoldGiveNothing) {
  // A run pair yields at most 63 bytes, so this file of 913 bytes cannot fill even one line of
  // 65535.
  ByteBuffer file = test::Pcx256(3, 2, {0, 1, 2, 3, 200, 0}, {});
  file[66] = '\xFF';  // 65535 bytes per line
  file[67] = '\xFF';
  file[10] = '\xFF';  // 32767 lines
  file[11] = '\x7F';
  EXPECT_FALSE(DecodePicture(file));
}

TEST(Pcx, MonochromeIsBlackAndWhite) {
  const ByteBuffer file = test::PcxMono(10, 2, {true, false, true, false, false, false, false, false, false, true,
                                                false, false, false, false, false, false, false, false, false, false});
  const auto picture = DecodePicture(file);
  ASSERT_TRUE(picture);
  EXPECT_EQ(picture->At(0, 0), 0xFFFFFFFFu);
  EXPECT_EQ(picture->At(1, 0), 0xFF000000u);
  EXPECT_EQ(picture->At(9, 0), 0xFFFFFFFFu);
  EXPECT_EQ(picture->At(9, 1), 0xFF000000u);
  // Two file bytes hold one stored byte, here the one with pixels 8 and 9 of the last row.
  EXPECT_FALSE(DecodePicture(ByteView(file).substr(0, file.size() - 2)));
}

}  // namespace
}  // namespace sfx::ui
