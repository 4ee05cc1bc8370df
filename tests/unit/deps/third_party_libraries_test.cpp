// Each third-party library the stub and the packer link, exercised once
// through a real round trip: a cross-built library that is missing, built
// for the wrong target or miscompiled fails here, not deep in an install.
#include <gif_lib.h>
#include <gtest/gtest.h>
#include <minizip/unzip.h>
#include <minizip/zip.h>
#include <png.h>
#include <zlib.h>

#include <cstdio>  // jpeglib.h needs FILE and size_t first
#include <jpeglib.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <iterator>
#include <string>
#include <vector>

#include "unit/ui/picture_fixtures.h"

namespace {

namespace fs = std::filesystem;

// The same bytes on every run, varied yet compressible: byte 40 is 280 ^ 1 = 281, cut to 25. The
// sequence repeats after 8192 bytes, near enough for deflate to find the earlier copy.
std::vector<unsigned char> Pattern(std::size_t size) {
  std::vector<unsigned char> bytes(size);
  for (std::size_t i = 0; i < size; ++i) bytes[i] = static_cast<unsigned char>((i * 7) ^ (i >> 5));
  return bytes;
}

// Gives each test a folder named after it, so tests do not meet each other's files.
class ThirdPartyLibraries : public testing::Test {
 protected:
  void SetUp() override {
    dir_ = fs::temp_directory_path() /
           ("sfx-deps-" + std::string(testing::UnitTest::GetInstance()->current_test_info()->name()));
    // Clears what an interrupted earlier run may have left, since TearDown did not get to run
    // then.
    fs::remove_all(dir_);
    fs::create_directories(dir_);
  }
  void TearDown() override { fs::remove_all(dir_); }
  // Returns a narrow string because the C libraries here open files by char pointer.
  std::string PathOf(const char* name) const { return (dir_ / name).string(); }

  fs::path dir_;
};

TEST_F(ThirdPartyLibraries, ZlibRoundTripsDeflatedData) {
  const auto data = Pattern(64 * 1024);
  // The worst-case size for this input, so compress2 cannot run out of room. packed_size is the
  // buffer's capacity going in and the number of bytes used coming out.
  uLongf packed_size = compressBound(data.size());
  std::vector<unsigned char> packed(packed_size);
  ASSERT_EQ(compress2(packed.data(), &packed_size, data.data(), data.size(), 9), Z_OK);
  EXPECT_LT(packed_size, data.size());

  uLongf size = data.size();
  std::vector<unsigned char> unpacked(size);
  ASSERT_EQ(uncompress(unpacked.data(), &size, packed.data(), packed_size), Z_OK);
  // uncompress has set size to what it produced; cutting the vector to it makes a short result
  // fail the comparison.
  unpacked.resize(size);
  EXPECT_EQ(unpacked, data);
}

TEST_F(ThirdPartyLibraries, MinizipWritesAnArchiveItReadsBack) {
  // A file that cannot be opened is reported as null, which gives the null checks below their
  // meaning.
  EXPECT_EQ(unzOpen64(PathOf("missing.zip").c_str()), nullptr);

  const std::string path = PathOf("two.zip");
  const auto data = Pattern(10000);
  zipFile writer = zipOpen64(path.c_str(), APPEND_STATUS_CREATE);
  ASSERT_NE(writer, nullptr);
  // One entry is stored and one deflated, so both ways through minizip are used. The method passed
  // has to go with the level: 0 for stored, Z_DEFLATED for the other.
  for (int level : {0, Z_BEST_COMPRESSION}) {
    const std::string name = level == 0 ? "stored.bin" : "dir/deflated.bin";
    ASSERT_EQ(zipOpenNewFileInZip64(writer, name.c_str(), nullptr, nullptr, 0, nullptr, 0, nullptr,
                                    level == 0 ? 0 : Z_DEFLATED, level, 0),
              ZIP_OK);
    ASSERT_EQ(zipWriteInFileInZip(writer, data.data(), static_cast<unsigned>(data.size())), ZIP_OK);
    ASSERT_EQ(zipCloseFileInZip(writer), ZIP_OK);
  }
  // Closing writes the archive's central directory, which the reader needs to find the entries, so
  // it has to come before unzOpen64.
  ASSERT_EQ(zipClose(writer, nullptr), ZIP_OK);

  unzFile reader = unzOpen64(path.c_str());
  ASSERT_NE(reader, nullptr);
  unz_global_info64 info{};
  ASSERT_EQ(unzGetGlobalInfo64(reader, &info), UNZ_OK);
  EXPECT_EQ(info.number_entry, 2u);
  for (const char* name : {"stored.bin", "dir/deflated.bin"}) {
    // The 1 asks for names to be compared with regard to case.
    ASSERT_EQ(unzLocateFile(reader, name, 1), UNZ_OK) << name;
    ASSERT_EQ(unzOpenCurrentFile(reader), UNZ_OK) << name;
    // One byte more than the entry holds: asking for 10001 and getting 10000 proves that the entry
    // ends where it should.
    std::vector<unsigned char> read(data.size() + 1);
    EXPECT_EQ(unzReadCurrentFile(reader, read.data(), static_cast<unsigned>(read.size())),
              static_cast<int>(data.size()))
        << name;
    read.resize(data.size());
    EXPECT_EQ(read, data) << name;
    // minizip compares the checksum only when the entry has been read to its end, as the read
    // above did.
    EXPECT_EQ(unzCloseCurrentFile(reader), UNZ_OK) << name;  // checks the CRC
  }
  EXPECT_EQ(unzClose(reader), UNZ_OK);
}

// A 2x2 RGBA picture carrying tEXt and tIME chunks, which the Windows build
// of libpng is configured to skip rather than parse.
constexpr unsigned char kPngWithMetadata[] = {
    0x89, 0x50, 0x4e, 0x47, 0x0d, 0x0a, 0x1a, 0x0a, 0x00, 0x00, 0x00, 0x0d, 0x49, 0x48, 0x44, 0x52,
    0x00, 0x00, 0x00, 0x02, 0x00, 0x00, 0x00, 0x02, 0x08, 0x06, 0x00, 0x00, 0x00, 0x72, 0xb6, 0x0d,
    0x24, 0x00, 0x00, 0x00, 0x0b, 0x74, 0x45, 0x58, 0x74, 0x54, 0x69, 0x74, 0x6c, 0x65, 0x00, 0x63,
    0x6f, 0x76, 0x65, 0x72, 0xb7, 0x16, 0xcf, 0x88, 0x00, 0x00, 0x00, 0x07, 0x74, 0x49, 0x4d, 0x45,
    0x07, 0xea, 0x0c, 0x0d, 0x0f, 0x00, 0x00, 0x47, 0xcd, 0xe0, 0xa5, 0x00, 0x00, 0x00, 0x16, 0x49,
    0x44, 0x41, 0x54, 0x78, 0xda, 0x63, 0xf8, 0xcf, 0xc0, 0xf0, 0x1f, 0x08, 0x1b, 0x18, 0x40, 0x34,
    0x17, 0xaf, 0xd4, 0x7f, 0x00, 0x37, 0x63, 0x05, 0xad, 0xe8, 0x01, 0x09, 0x60, 0x00, 0x00, 0x00,
    0x00, 0x49, 0x45, 0x4e, 0x44, 0xae, 0x42, 0x60, 0x82};

TEST_F(ThirdPartyLibraries, LibpngDecodesAPictureWithMetadataChunks) {
  // Checks the release series only; any 1.6 release passes.
  EXPECT_EQ(std::string(png_get_libpng_ver(nullptr)).substr(0, 4), "1.6.");

  png_image image{};
  // The simplified API refuses an image whose version is not set, and expects the other fields to
  // be zero.
  image.version = PNG_IMAGE_VERSION;
  ASSERT_TRUE(png_image_begin_read_from_memory(&image, kPngWithMetadata, sizeof kPngWithMetadata))
      << image.message;
  EXPECT_EQ(image.width, 2u);
  EXPECT_EQ(image.height, 2u);
  // Chosen between the two calls: the first has read the header, the second converts to this
  // format. PNG_IMAGE_SIZE depends on it too, here 2 x 2 pixels of 4 bytes, 16 in all.
  image.format = PNG_FORMAT_RGBA;
  std::vector<unsigned char> read(PNG_IMAGE_SIZE(image));
  // A row stride of 0 means rows packed without gaps, which is what the flat list below is
  // compared with.
  ASSERT_TRUE(png_image_finish_read(&image, nullptr, read.data(), 0, nullptr)) << image.message;
  const std::vector<unsigned char> pixels = {255, 0, 0, 255, 0, 255, 0, 128,
                                             0, 0, 255, 0, 10, 13, 26, 255};
  EXPECT_EQ(read, pixels);

  std::vector<unsigned char> corrupt(std::begin(kPngWithMetadata), std::end(kPngWithMetadata));
  corrupt[100] ^= 0x40;  // inside IDAT: the CRC no longer matches
  png_image bad{};
  bad.version = PNG_IMAGE_VERSION;
  const bool started = png_image_begin_read_from_memory(&bad, corrupt.data(), corrupt.size());
  // The damage may be noticed in either call, so the test asks only that the two do not both
  // succeed. If the first fails, the second is not made.
  EXPECT_FALSE(started && png_image_finish_read(&bad, nullptr, read.data(), 0, nullptr));
  png_image_free(&bad);
}

TEST_F(ThirdPartyLibraries, LibjpegRoundTripsAGreyGradient) {
  constexpr int kSide = 16;
  std::vector<unsigned char> pixels(kSide * kSide);
  // Each row climbs from 0 to 240 in steps of 16: pixel 19 is column 3 of the second row and gets
  // 48.
  for (int i = 0; i < kSide * kSide; ++i) pixels[i] = static_cast<unsigned char>(i % kSide * 16);

  const std::string encoded = sfx::test::Jpeg(kSide, kSide, 1, JCS_GRAYSCALE, pixels, 95, false);
  ASSERT_GT(encoded.size(), 0u);

  jpeg_error_mgr errors{};
  jpeg_decompress_struct in{};
  // Set before jpeg_create_decompress, which already reports its errors through it.
  in.err = jpeg_std_error(&errors);
  jpeg_create_decompress(&in);
  // The source reads from encoded directly and makes no copy, so the string must stay unchanged
  // until decoding is over.
  jpeg_mem_src(&in, reinterpret_cast<const unsigned char*>(encoded.data()), encoded.size());
  ASSERT_EQ(jpeg_read_header(&in, TRUE), JPEG_HEADER_OK);
  // The output sizes checked next are final only after this call.
  jpeg_start_decompress(&in);
  EXPECT_EQ(in.output_width, static_cast<JDIMENSION>(kSide));
  EXPECT_EQ(in.output_height, static_cast<JDIMENSION>(kSide));
  EXPECT_EQ(in.output_components, 1);
  std::vector<unsigned char> read(kSide * kSide);
  // The library advances output_scanline itself, so it serves as both loop counter and row index.
  // All rows must be read before jpeg_finish_decompress.
  while (in.output_scanline < in.output_height) {
    JSAMPROW row = &read[in.output_scanline * kSide];
    jpeg_read_scanlines(&in, &row, 1);
  }
  jpeg_finish_decompress(&in);
  jpeg_destroy_decompress(&in);
  // JPEG is lossy, so a pixel may differ by up to 6 levels, well below the step of 16 between
  // columns.
  for (int i = 0; i < kSide * kSide; ++i) EXPECT_NEAR(read[i], pixels[i], 6) << "pixel " << i;
}

// The picture is 10 pixels wide so that its header holds the byte 0x0A: a
// file opened in text mode on Windows would turn it into 0x0D 0x0A.
TEST_F(ThirdPartyLibraries, GiflibRoundTripsAPictureThroughFiles) {
  int error = 0;
  EXPECT_EQ(DGifOpenFileName(PathOf("missing.gif").c_str(), &error), nullptr);
  EXPECT_EQ(error, D_GIF_ERR_OPEN_FAILED);

  constexpr int kSide = 10;
  GifColorType colours[4] = {{0, 0, 0}, {255, 255, 255}, {10, 13, 26}, {200, 0, 0}};
  // giflib accepts only a power of two as the number of colours.
  ColorMapObject* map = GifMakeMapObject(4, colours);
  ASSERT_NE(map, nullptr);
  std::vector<GifPixelType> pixels(kSide * kSide);
  // Runs through 0, 3, 2, 1 and so uses all four colours. As 10 is no multiple of 4, neighbouring
  // rows differ: the second starts with 2, so swapped rows would show.
  for (int i = 0; i < kSide * kSide; ++i) pixels[i] = static_cast<GifPixelType>(i * 3 % 4);

  const std::string path = PathOf("picture.gif");
  GifFileType* out = EGifOpenFileName(path.c_str(), false, &error);
  ASSERT_NE(out, nullptr) << GifErrorString(error);
  // giflib wants this order: screen, then image, then its lines. The image passes no colour map of
  // its own and uses the one given here.
  ASSERT_EQ(EGifPutScreenDesc(out, kSide, kSide, 2, 0, map), GIF_OK);
  ASSERT_EQ(EGifPutImageDesc(out, 0, 0, kSide, kSide, false, nullptr), GIF_OK);
  for (int y = 0; y < kSide; ++y) ASSERT_EQ(EGifPutLine(out, &pixels[y * kSide], kSide), GIF_OK);
  // Closing writes the end of the file and frees out, so it comes before the file is opened for
  // reading.
  ASSERT_EQ(EGifCloseFile(out, &error), GIF_OK) << GifErrorString(error);
  // The map is still the test's to free, since giflib wrote from its own copy.
  GifFreeMapObject(map);

  GifFileType* in = DGifOpenFileName(path.c_str(), &error);
  ASSERT_NE(in, nullptr) << GifErrorString(error);
  // Reads the whole file into memory, filling ImageCount and SavedImages for the checks below.
  ASSERT_EQ(DGifSlurp(in), GIF_OK) << GifErrorString(in->Error);
  EXPECT_EQ(in->SWidth, kSide);
  ASSERT_EQ(in->ImageCount, 1);
  const SavedImage& image = in->SavedImages[0];
  // RasterBits is a bare pointer with one byte per pixel, so the length has to come from the known
  // size. It belongs to in and is gone after DGifCloseFile.
  EXPECT_EQ(std::vector<GifPixelType>(image.RasterBits, image.RasterBits + kSide * kSide), pixels);
  ASSERT_NE(in->SColorMap, nullptr);
  EXPECT_EQ(in->SColorMap->Colors[2].Blue, 26);
  DGifCloseFile(in, &error);
}

}  // namespace
