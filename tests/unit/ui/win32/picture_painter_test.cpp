// The real system calls under Wine: icons made from icon-file bytes, and
// pictures painted into a memory device context and read back.
#include <gtest/gtest.h>
#include <windows.h>

#include "ui/decode_picture.h"
#include "ui/picture_drawing.h"
#include "ui/win32/icon_from_bytes.h"
#include "ui/win32/cover_painter.h"
#include "ui/win32/picture_painter.h"
#include "unit/ui/picture_fixtures.h"
#include "unit/ui/test_images.h"

namespace sfx::ui::win32 {
namespace {

// GetIconInfo hands over copies of both bitmaps, so they are deleted here or every call would leak
// two GDI objects. An icon without a colour bitmap keeps two masks stacked in hbmMask, which is
// why that height is halved: a 32 x 64 mask means a 32 x 32 icon. A failed query gives 0 x 0.
SIZE IconSize(HICON icon) {
  ICONINFO info{};
  if (!GetIconInfo(icon, &info)) return SIZE{0, 0};
  BITMAP bitmap{};
  GetObject(info.hbmColor != nullptr ? info.hbmColor : info.hbmMask, sizeof bitmap, &bitmap);
  SIZE size{bitmap.bmWidth, info.hbmColor != nullptr ? bitmap.bmHeight : bitmap.bmHeight / 2};
  if (info.hbmColor != nullptr) DeleteObject(info.hbmColor);
  if (info.hbmMask != nullptr) DeleteObject(info.hbmMask);
  return size;
}

// A 32-bit top-down DIB section selected into a memory DC, every pixel
// `fill`, whose pixels the test reads straight from memory.
class Canvas {
 public:
  // The negative height puts the top row first in memory, so pixel (x, y) is bits_[y * width + x];
  // 32-bit rows need no padding. The bitmap owns the memory behind bits_, which stays valid only
  // while bitmap_ does.
  Canvas(int width, int height, std::uint32_t fill) : width_(width), height_(height), dc_(CreateCompatibleDC(nullptr)) {
    BITMAPINFO info{};
    info.bmiHeader = {sizeof(BITMAPINFOHEADER), width, -height, 1, 32, BI_RGB, 0, 0, 0, 0, 0};
    void* bits = nullptr;
    bitmap_.Reset(CreateDIBSection(dc_.Get(), &info, DIB_RGB_COLORS, &bits, nullptr, 0));
    bits_ = static_cast<std::uint32_t*>(bits);
    old_ = SelectObject(dc_.Get(), bitmap_.Get());
    for (int i = 0; i < width * height; ++i) bits_[i] = fill;
  }
  // GDI does not delete a bitmap that is still selected into a device context, so the old one goes
  // back before the members release theirs.
  ~Canvas() { SelectObject(dc_.Get(), old_); }

  HDC Dc() const { return dc_.Get(); }
  std::uint32_t At(int x, int y) const {
    // GDI may batch drawing calls; without the flush a read straight from memory could miss the
    // last paint.
    GdiFlush();
    // The top byte of a 32-bit BI_RGB pixel holds no colour and drawing may leave anything in it,
    // so it is masked off.
    return bits_[y * width_ + x] & 0x00FFFFFF;
  }

 private:
  int width_, height_;
  MemoryDcHandle dc_;
  GdiObjectHandle bitmap_;
  std::uint32_t* bits_ = nullptr;
  HGDIOBJ old_ = nullptr;
};

// Paints `file` as the cover over the whole square canvas and compares each
// pixel, channel by channel, with what the portable rules compose.
void ExpectPaintedAsComposed(const ByteBuffer& file, Rgb background, int tolerance, Canvas& canvas, int side) {
  CoverPainter painter;
  painter.Set(file);
  // A COLORREF keeps red in its low byte while the canvas pixels keep it in the third, so the
  // background goes through RGB() and is never compared as a raw number.
  painter.Paint(canvas.Dc(), side, side, RGB(background.r, background.g, background.b), RECT{0, 0, side, side});
  const auto picture = DecodePicture(file);
  ASSERT_TRUE(picture);
  const auto expected = ComposeTiled(&*picture, side, side, background, PixelRect{0, 0, side, side});
  for (int i = 0; i < side * side; ++i) {
    // Both sides are row by row from the top: with side 5, index 12 is pixel (2, 2). The canvas
    // has to be at least `side` wide and high.
    const std::uint32_t got = canvas.At(i % side, i / side), want = expected[i] & 0xFFFFFF;
    for (int shift : {0, 8, 16}) {
      EXPECT_NEAR(static_cast<int>((got >> shift) & 0xFF), static_cast<int>((want >> shift) & 0xFF), tolerance)
          << "pixel " << i << std::hex << " got " << got << " want " << want;
    }
  }
}

TEST(IconFromBytes, RealIconFileGivesAThirtyTwoPixelIcon) {
  const auto dir = test::SourceImages("libpng", "contrib/visupng");
  SFX_SKIP_WITHOUT(dir);
  const ByteBuffer bytes = test::ReadWholeFile(*dir / "VisualPng.ico");
  IconHandle icon = IconFromBytes(bytes, 32);
  ASSERT_TRUE(icon);
  const SIZE size = IconSize(icon.Get());
  EXPECT_EQ(size.cx, 32);
  EXPECT_EQ(size.cy, 32);
}

TEST(IconFromBytes, TheSelectedWidthIsTheIconsSizeAndBrokenFilesGiveNone) {
  auto image = [](int w, std::uint32_t colour) {
    const std::size_t n = static_cast<std::size_t>(w) * w;
    return test::IconEntry{w, 16, 32, test::IconDib32(w, w, std::vector<std::uint32_t>(n, colour), std::vector<bool>(n, false))};
  };
  const ByteBuffer file = test::IconFile({image(16, 0xFF0000), image(32, 0x00FF00), image(48, 0x0000FF)});
  for (int width : {16, 32}) {
    IconHandle icon = IconFromBytes(file, width);
    ASSERT_TRUE(icon) << width;
    EXPECT_EQ(IconSize(icon.Get()).cx, width);
  }
  const ByteBuffer cursor = test::IconFile({image(32, 0x00FF00)}, 2);
  EXPECT_TRUE(IconFromBytes(cursor, 32));
  // Three images make an icon directory of 6 + 3 x 16 = 54 bytes, so a file cut at 40 ends inside
  // the third entry and no image data is left.
  EXPECT_FALSE(IconFromBytes(ByteView(file).substr(0, 40), 32));
  EXPECT_FALSE(IconFromBytes("not an icon at all", 32));
}

TEST(PaintTiled, PixelsOnTheDeviceAreTheComposedOnesInsideTheRepaintArea) {
  // 3 x 2 PNG-like picture with an alpha ramp, tiled on a 10 x 7 control.
  Picture picture = MakePicture(PictureKind::kAlpha, 3, 2);
  picture.pixels = {0x00FF0000, 0x40FF0000, 0x80FF0000, 0xC000FF00, 0xFF0000FF, 0x11223344};
  const COLORREF face = RGB(240, 240, 240);
  // The canvas is larger than the 10 x 7 control and filled with a colour the picture lacks, so a
  // pixel painted outside the area shows up.
  Canvas canvas(12, 9, 0x00ABCDEF);
  const RECT repaint{2, 1, 20, 5};  // reaches past the control: clipped to 10 x 7
  PaintTiled(canvas.Dc(), &picture, nullptr, 10, 7, face, repaint);
  // Composed for the whole control although only part is painted: the tiles must start at the
  // control's corner, not at the repaint area's. Pixel (3, 2) is therefore the picture's (0, 0),
  // the one with alpha 0.
  const auto expected = ComposeTiled(&picture, 10, 7, Rgb{240, 240, 240}, PixelRect{0, 0, 10, 7});
  for (int y = 0; y < 9; ++y) {
    for (int x = 0; x < 12; ++x) {
      const bool inside = x >= 2 && x < 10 && y >= 1 && y < 5;
      // The composed rows are 10 pixels long, the canvas rows 12, so the two need different
      // indexing.
      const std::uint32_t want = inside ? expected[y * 10 + x] & 0x00FFFFFF : 0x00ABCDEF;
      EXPECT_EQ(canvas.At(x, y), want) << x << "," << y;
    }
  }
  EXPECT_EQ(canvas.At(3, 2), 0x00F0F0F0u) << "fully transparent pixel shows the background";
}

TEST(PaintTiled, IconCoverIsDrawnWithItsMaskAndNoPictureIsPlainBackground) {
  // 2 x 2 icons, top-left masked out: black there (the background shows), or
  // red (DrawIconEx XORs it onto the background). The portable rules must
  // give exactly what the system draws.
  for (std::uint32_t under : {0x000000u, 0xFF0000u}) {
    const ByteBuffer file = test::IconFile({test::IconEntry{
        2, 16, 32, test::IconDib32(2, 2, {under, 0x00FF00, 0x0000FF, 0xFFFFFF}, {true, false, false, false})}});
    Canvas canvas(5, 5, 0);
    ExpectPaintedAsComposed(file, Rgb{10, 20, 30}, 0, canvas, 5);
    // Tiles of 2 x 2 put the masked top-left pixel at (2, 2). Black leaves the background 10, 20,
    // 30, which is 0A141E; red flips its red byte, FF xor 0A = F5, and gives F5141E.
    EXPECT_EQ(canvas.At(2, 2), under == 0 ? 0x000A141Eu : 0x00F5141Eu);
    EXPECT_EQ(canvas.At(3, 3), 0x00FFFFFFu);
  }

  CoverPainter painter;
  // Bytes that decode to no picture are no error for the painter: it still fills the area with the
  // background.
  painter.Set("no picture");
  Canvas plain(3, 3, 0);
  painter.Paint(plain.Dc(), 3, 3, RGB(10, 20, 30), RECT{0, 0, 3, 3});
  EXPECT_EQ(plain.At(2, 2), 0x000A141Eu);
}

TEST(PaintTiled, AlphaIconIsBlendedLikeThePortableRules) {
  std::vector<std::uint32_t> colours;
  // Alpha runs from 0 to 15 x 17 = 255 in even steps, so both ends and the blends between them are
  // covered with one colour.
  for (int i = 0; i < 16; ++i) colours.push_back(static_cast<std::uint32_t>(i * 17) << 24 | 0x00C08040);
  const ByteBuffer file =
      test::IconFile({test::IconEntry{4, 16, 32, test::IconDib32(4, 4, colours, std::vector<bool>(16, false))}});
  Canvas canvas(4, 4, 0);
  // The system blends premultiplied colours and rounds; within one step.
  ExpectPaintedAsComposed(file, Rgb{240, 240, 240}, 1, canvas, 4);
}

TEST(CoverPainter, DecodesOnceAcrossRepaints) {
  int decodes = 0;
  // The decoder is passed in so that its calls can be counted; it still does the real decoding, so
  // the painted pixel can be checked too.
  CoverPainter painter([&](ByteView bytes) {
    ++decodes;
    return DecodePicture(bytes);
  });
  // One 24-bit pixel stored blue, green, red, then a zero that pads the row to four bytes; it
  // reads back as 0x102030. The length is given because the pad byte would otherwise end the
  // string.
  painter.Set(test::Bmp(test::DibFixture{1, 1, 24, 0, {}, ByteBuffer("\x30\x20\x10\x00", 4)}));
  Canvas canvas(4, 4, 0);
  for (int i = 0; i < 3; ++i) painter.Paint(canvas.Dc(), 4, 4, RGB(0, 0, 0), RECT{0, 0, 4, 4});
  EXPECT_EQ(decodes, 1);
  EXPECT_EQ(canvas.At(3, 3), 0x00102030u);
}

TEST(PaintStretched, ScalesTheBlendedPicture) {
  Picture picture = MakePicture(PictureKind::kBitmap, 2, 2);
  picture.pixels = {0xFFFF0000, 0xFF00FF00, 0xFF0000FF, 0xFFFFFFFF};
  Canvas canvas(8, 8, 0);
  // Each source pixel grows to a 4 x 4 block, so the four corners of the canvas lie in four
  // different blocks and would show a flipped or swapped picture. Every pixel is opaque, so the
  // black background must not appear.
  PaintStretched(canvas.Dc(), picture, nullptr, RECT{0, 0, 8, 8}, RGB(0, 0, 0));
  EXPECT_EQ(canvas.At(0, 0), 0x00FF0000u);
  EXPECT_EQ(canvas.At(7, 0), 0x0000FF00u);
  EXPECT_EQ(canvas.At(0, 7), 0x000000FFu);
  EXPECT_EQ(canvas.At(7, 7), 0x00FFFFFFu);
}

}  // namespace
}  // namespace sfx::ui::win32
