// Every valid test image from the libraries' own source packages decodes,
// and every deliberately broken or cut-short one gives nothing.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>

#include "ui/decode_picture.h"
#include "unit/ui/test_images.h"

namespace sfx::ui {
namespace {

using test::FilesEndingIn;
using test::ReadWholeFile;
using test::SourceImages;

std::vector<std::uint32_t> ReadRgbTriples(const ByteBuffer& raw) {
  std::vector<std::uint32_t> out;
  for (std::size_t i = 0; i + 2 < raw.size(); i += 3) {
    out.push_back(Argb(0xFF, static_cast<unsigned char>(raw[i]), static_cast<unsigned char>(raw[i + 1]),
                       static_cast<unsigned char>(raw[i + 2])));
  }
  return out;
}

// Cuts at a few places inside the file; every cut must give nothing.
void ExpectTruncationsRejected(const std::filesystem::path& file) {
  const ByteBuffer bytes = ReadWholeFile(file);
  for (std::size_t keep : {std::size_t{7}, bytes.size() / 4, bytes.size() / 2, bytes.size() * 3 / 4}) {
    EXPECT_FALSE(DecodePicture(ByteView(bytes).substr(0, keep))) << file.filename() << " cut to " << keep;
  }
}

TEST(PngSuite, EveryImageDecodesToItsSizeWithAlpha) {
  const auto dir = SourceImages("libpng", "contrib/pngsuite");
  SFX_SKIP_WITHOUT(dir);
  auto files = FilesEndingIn(*dir, ".png");
  for (const auto& f : FilesEndingIn(*dir / "interlaced", ".png")) files.push_back(f);
  ASSERT_GT(files.size(), 50u);
  for (const auto& file : files) {
    const auto picture = DecodePicture(ReadWholeFile(file));
    ASSERT_TRUE(picture) << file;
    EXPECT_EQ(picture->kind, PictureKind::kAlpha) << file;
    EXPECT_EQ(picture->width, 32) << file;
    EXPECT_EQ(picture->height, 32) << file;
  }
}

TEST(PngSuite, InterlacedImagesEqualTheirPlainTwins) {
  const auto dir = SourceImages("libpng", "contrib/pngsuite");
  SFX_SKIP_WITHOUT(dir);
  int compared = 0;
  for (const auto& file : FilesEndingIn(*dir, ".png")) {
    const std::string name = file.filename().string();
    if (name[0] != 'i') continue;
    const auto interlaced = DecodePicture(ReadWholeFile(file));
    const auto plain = DecodePicture(ReadWholeFile(*dir / name.substr(1)));
    ASSERT_TRUE(interlaced && plain) << name;
    EXPECT_EQ(interlaced->pixels, plain->pixels) << name;
    ++compared;
  }
  EXPECT_GT(compared, 20);
}

TEST(PngSuite, ChannelsAreExpandedAsStored) {
  const auto dir = SourceImages("libpng", "contrib/pngsuite");
  SFX_SKIP_WITHOUT(dir);
  // Reference values read with ImageMagick from the same files (`convert F
  // -format "%[pixel:p{x,y}]" info:`); ImageMagick shows fully transparent
  // pixels as black, so for those only the alpha is compared.
  struct Case { const char* file; int x, y; std::uint32_t argb; };
  const Case cases[] = {
      {"basn0g01.png", 0, 0, 0xFFFFFFFF},    // 1-bit grey
      {"basn0g01.png", 31, 31, 0xFF000000},
      {"basn0g16.png", 5, 17, 0xFF4F4F4F},   // 16-bit grey 0x4F00, rounded to 79
      {"basn3p08.png", 5, 17, 0xFFFF8B11},   // 8-bit palette
      {"basn3p08.png", 31, 31, 0xFFFFFEFF},
      {"basn6a08.png", 31, 31, 0xFF0020FF},  // RGBA, opaque
      {"basn6a08.png", 5, 17, 0x2904FF1F},   // RGBA, alpha 41
      {"basn6a08.png", 0, 0, 0x00000000},    // RGBA, transparent
      {"basn4a08.png", 5, 17, 0x29737373},   // grey with alpha
      {"ftbbn3p08.png", 5, 17, 0xFF00B100},  // palette with tRNS: opaque index
      {"ftbbn3p08.png", 0, 0, 0x00000000},   // and the transparent one
  };
  for (const Case& c : cases) {
    const auto picture = DecodePicture(ReadWholeFile(*dir / c.file));
    ASSERT_TRUE(picture) << c.file;
    const std::uint32_t got = picture->At(c.x, c.y);
    EXPECT_EQ(AlphaOf(got) == 0 ? 0 : got, c.argb) << c.file << " at " << c.x << "," << c.y << std::hex
                                             << " got " << got;
  }
}

TEST(PngSuite, BrokenFilesGiveNothing) {
  const auto dir = SourceImages("libpng", "contrib/testpngs/crashers");
  SFX_SKIP_WITHOUT(dir);
  for (const char* name : {"badcrc.png", "badadler.png", "huge_IDAT.png"}) {
    EXPECT_FALSE(DecodePicture(ReadWholeFile(*dir / name))) << name;
  }
  // The rest once crashed readers through oversized ancillary chunks: they
  // must be survived; whether a picture comes out does not matter.
  for (const auto& file : FilesEndingIn(*dir, ".png")) (void)DecodePicture(ReadWholeFile(file));
  const auto suite = SourceImages("libpng", "contrib/pngsuite");
  ASSERT_TRUE(suite);
  ExpectTruncationsRejected(*suite / "basn6a08.png");
  ExpectTruncationsRejected(*suite / "ibasn3p08.png");
}

TEST(JpegImages, BaselineDecodeComesCloseToTheOriginal) {
  const auto dir = SourceImages("libjpeg-turbo", "testimages");
  SFX_SKIP_WITHOUT(dir);
  const auto picture = DecodePicture(ReadWholeFile(*dir / "testorig.jpg"));
  ASSERT_TRUE(picture);
  EXPECT_EQ(picture->kind, PictureKind::kBitmap);
  ASSERT_EQ(picture->width, 227);
  ASSERT_EQ(picture->height, 149);
  // testorig.ppm is the picture testorig.jpg was made from: the decode must
  // come back close to it everywhere.
  const ByteBuffer ppm = ReadWholeFile(*dir / "testorig.ppm");
  const std::string header = "P6\n227 149\n255\n";
  ASSERT_EQ(ppm.substr(0, header.size()), header);
  const auto original = ReadRgbTriples(ppm.substr(header.size()));
  ASSERT_EQ(original.size(), picture->pixels.size());
  long long totalError = 0;
  int worst = 0;
  for (std::size_t i = 0; i < original.size(); ++i) {
    for (int shift : {0, 8, 16}) {
      const int d = std::abs(int((picture->pixels[i] >> shift) & 0xFF) - int((original[i] >> shift) & 0xFF));
      totalError += d;
      worst = std::max(worst, d);
    }
  }
  EXPECT_LT(static_cast<double>(totalError) / (original.size() * 3), 3.0);
  EXPECT_LT(worst, 64);
}

TEST(JpegImages, OtherCodingsDecodeAndCutFilesGiveNothing) {
  const auto dir = SourceImages("libjpeg-turbo", "testimages");
  SFX_SKIP_WITHOUT(dir);
  for (const char* name : {"testimgint.jpg", "testimgari.jpg"}) {
    const auto picture = DecodePicture(ReadWholeFile(*dir / name));
    ASSERT_TRUE(picture) << name;
    EXPECT_EQ(picture->width, 227) << name;
  }
  // 12-bit samples are beyond the 8-bit library: rejected, not misread.
  EXPECT_FALSE(DecodePicture(ReadWholeFile(*dir / "testorig12.jpg")));
  ExpectTruncationsRejected(*dir / "testorig.jpg");
}

TEST(BmpImages, TwentyFourBitBottomUpFilesDecode) {
  const auto dir = SourceImages("libjpeg-turbo", "testimages");
  SFX_SKIP_WITHOUT(dir);
  const auto files = FilesEndingIn(*dir, ".bmp");
  ASSERT_FALSE(files.empty());
  for (const auto& file : files) EXPECT_TRUE(DecodePicture(ReadWholeFile(file))) << file;
  const auto picture = DecodePicture(ReadWholeFile(*dir / "vgl_6434_0018a.bmp"));
  ASSERT_TRUE(picture);
  EXPECT_EQ(picture->width, 119);  // rows padded to 4 bytes: 357 -> 360
  EXPECT_EQ(picture->height, 96);
  ExpectTruncationsRejected(*dir / "vgl_6434_0018a.bmp");
}

TEST(GifImages, EveryPictureDecodesAndStillOnesMatchTheReferenceDump) {
  const auto pics = SourceImages("giflib", "pic");
  const auto dumps = SourceImages("giflib", "tests");
  SFX_SKIP_WITHOUT(pics && dumps);
  for (const auto& file : FilesEndingIn(*pics, ".gif")) EXPECT_TRUE(DecodePicture(ReadWholeFile(file))) << file;
  // giflib's own screen dumps (gif2rgb) of the single-image files; x-trans.gif
  // has a transparent colour, which is drawn as its palette colour.
  for (const char* stem : {"gifgrid", "porsche", "solid2", "treescap", "treescap-interlaced", "x-trans"}) {
    const auto picture = DecodePicture(ReadWholeFile(*pics / (std::string(stem) + ".gif")));
    ASSERT_TRUE(picture) << stem;
    EXPECT_EQ(picture->pixels, ReadRgbTriples(ReadWholeFile(*dumps / (std::string(stem) + ".rgb")))) << stem;
  }
  ExpectTruncationsRejected(*pics / "porsche.gif");
}

TEST(IconImages, RealIconFileGivesItsThirtyTwoPixelImage) {
  const auto dir = SourceImages("libpng", "contrib/visupng");
  SFX_SKIP_WITHOUT(dir);
  const ByteBuffer bytes = ReadWholeFile(*dir / "VisualPng.ico");
  const auto picture = DecodePicture(bytes);
  ASSERT_TRUE(picture);
  EXPECT_EQ(picture->kind, PictureKind::kIcon);
  EXPECT_EQ(picture->width, 32);
  EXPECT_EQ(picture->height, 32);
  EXPECT_EQ(picture->icon.bitCount, 4);
  ExpectTruncationsRejected(*dir / "VisualPng.ico");
}

}  // namespace
}  // namespace sfx::ui
