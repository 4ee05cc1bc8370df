// JPEG codings the libjpeg-turbo test images do not include, made here by
// the same library: the real test image re-coded progressive, and small
// greyscale and Adobe CMYK pictures.
#include <gtest/gtest.h>

#include <cstdio>  // jpeglib.h needs FILE first
#include <jpeglib.h>

#include <cstdlib>

#include "ui/decode_picture.h"
#include "unit/ui/picture_fixtures.h"
#include "unit/ui/test_images.h"

namespace sfx::ui {
namespace {

ByteBuffer TakeMemory(unsigned char* data, unsigned long size) {
  ByteBuffer out(reinterpret_cast<char*>(data), size);
  std::free(data);
  return out;
}

// The same coefficients, written as a progressive file: decoding must give
// exactly the same pixels.
ByteBuffer Progressive(const ByteBuffer& baseline) {
  jpeg_decompress_struct in{};
  jpeg_compress_struct out{};
  jpeg_error_mgr inErr{}, outErr{};
  in.err = jpeg_std_error(&inErr);
  out.err = jpeg_std_error(&outErr);
  jpeg_create_decompress(&in);
  jpeg_create_compress(&out);
  jpeg_mem_src(&in, reinterpret_cast<const unsigned char*>(baseline.data()), baseline.size());
  jpeg_read_header(&in, TRUE);
  jvirt_barray_ptr* coefficients = jpeg_read_coefficients(&in);
  unsigned char* data = nullptr;
  unsigned long size = 0;
  jpeg_mem_dest(&out, &data, &size);
  jpeg_copy_critical_parameters(&in, &out);
  jpeg_simple_progression(&out);
  jpeg_write_coefficients(&out, coefficients);
  jpeg_finish_compress(&out);
  jpeg_destroy_compress(&out);
  jpeg_finish_decompress(&in);
  jpeg_destroy_decompress(&in);
  return TakeMemory(data, size);
}

// An 8 x 8 picture of `components` samples per pixel, every pixel `sample`.
ByteBuffer Encode(J_COLOR_SPACE space, int components, std::vector<unsigned char> sample) {
  std::vector<unsigned char> pixels;
  for (int i = 0; i < 64; ++i) pixels.insert(pixels.end(), sample.begin(), sample.end());
  return test::Jpeg(8, 8, components, space, pixels, 100);
}

void ExpectNear(std::uint32_t got, std::uint32_t want) {
  for (int shift : {0, 8, 16}) {
    EXPECT_NEAR(static_cast<int>((got >> shift) & 0xFF), static_cast<int>((want >> shift) & 0xFF), 3)
        << std::hex << "got " << got << " want " << want;
  }
  EXPECT_EQ(AlphaOf(got), 0xFF);
}

TEST(JpegCodings, ProgressiveGivesTheSamePixelsAsBaseline) {
  const auto dir = test::SourceImages("libjpeg-turbo", "testimages");
  SFX_SKIP_WITHOUT(dir);
  const ByteBuffer baseline = test::ReadWholeFile(*dir / "testorig.jpg");
  const ByteBuffer progressive = Progressive(baseline);
  ASSERT_NE(progressive, baseline);
  const auto a = DecodePicture(baseline);
  const auto b = DecodePicture(progressive);
  ASSERT_TRUE(a && b);
  EXPECT_EQ(a->pixels, b->pixels);
  EXPECT_FALSE(DecodePicture(ByteView(progressive).substr(0, progressive.size() / 2)));
}

TEST(JpegCodings, GreyscaleAndAdobeCmykBecomeRgb) {
  const auto grey = DecodePicture(Encode(JCS_GRAYSCALE, 1, {0x60}));
  ASSERT_TRUE(grey);
  ExpectNear(grey->At(3, 3), 0xFF606060);
  // Adobe stores CMYK inverted (255 = no ink): red is C 255, M 0, Y 0, K 255.
  const auto red = DecodePicture(Encode(JCS_CMYK, 4, {255, 0, 0, 255}));
  ASSERT_TRUE(red);
  ExpectNear(red->At(3, 3), 0xFFFF0000);
  const auto darkGreen = DecodePicture(Encode(JCS_CMYK, 4, {0, 255, 0, 128}));
  ASSERT_TRUE(darkGreen);
  ExpectNear(darkGreen->At(3, 3), 0xFF008000);
}

}  // namespace
}  // namespace sfx::ui
