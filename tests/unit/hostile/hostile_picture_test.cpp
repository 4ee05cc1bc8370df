// Pictures that would cost the installer out of proportion, one row each:
// the installer's decoders give no picture for them (the same file
// undamaged decodes), and the packer refuses them as a cover.
#include <zlib.h>

#include <functional>
#include <string>
#include <vector>

#include "hostile/hostile_scene.h"
#include "seeds/seed_files.h"
#include "support/case_name.h"
#include "ui/decode_picture.h"

namespace sfx {
namespace {

namespace fs = std::filesystem;

// A progressive JPEG whose last scan is repeated many times: each repeat is
// one more pass over every coefficient.
std::string JpegWithManyScans(int repeats) {
  const std::string jpeg = seeds::SmallJpeg(true);
  const std::size_t lastScan = jpeg.rfind("\xFF\xDA");
  const std::size_t eoi = jpeg.rfind("\xFF\xD9");
  const std::string scan = jpeg.substr(lastScan, eoi - lastScan);
  std::string out = jpeg.substr(0, eoi);
  for (int i = 0; i < repeats; ++i) out += scan;
  return out + "\xFF\xD9";
}

std::string PngChunk(const std::string& type, const std::string& data) {
  std::string out;
  for (int shift : {24, 16, 8, 0}) out += static_cast<char>(data.size() >> shift);
  out += type + data;
  const uLong crc = crc32(crc32(0, nullptr, 0), reinterpret_cast<const Bytef*>(out.data() + 4),
                          static_cast<uInt>(out.size() - 4));
  for (int shift : {24, 16, 8, 0}) out += static_cast<char>(crc >> shift);
  return out;
}

// A 94 x 300 PNG whose image data goes on inflating far past its rows.
std::string PngWithEndlessData(std::size_t extraMegabytes) {
  std::string raw;
  for (int y = 0; y < 300; ++y) raw += '\0' + std::string(94 * 3, static_cast<char>(y));
  z_stream z{};
  deflateInit(&z, 9);
  std::string compressed;
  const auto feed = [&](const std::string& in, int flush) {
    z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(in.data()));
    z.avail_in = static_cast<uInt>(in.size());
    do {
      char buf[65536];
      z.next_out = reinterpret_cast<Bytef*>(buf);
      z.avail_out = sizeof buf;
      deflate(&z, flush);
      compressed.append(buf, sizeof buf - z.avail_out);
    } while (z.avail_out == 0 || (flush == Z_FINISH && z.avail_in > 0));
  };
  feed(raw, Z_NO_FLUSH);
  const std::string zeros(1 << 20, '\0');
  for (std::size_t i = 0; i < extraMegabytes; ++i) feed(zeros, Z_NO_FLUSH);
  feed({}, Z_FINISH);
  deflateEnd(&z);
  std::string ihdr("\0\0\0\x5E\0\0\x01\x2C\x08\x02\0\0\0", 13);
  std::string png = "\x89PNG\r\n\x1A\n" + PngChunk("IHDR", ihdr);
  for (std::size_t at = 0; at < compressed.size(); at += 65536) png += PngChunk("IDAT", compressed.substr(at, 65536));
  return png + PngChunk("IEND", "");
}

struct PictureCase {
  const char* what;
  // Made when the case runs: some are tens of megabytes of deflate.
  std::function<std::string()> sound;
  std::function<std::string()> hostile;
};

const PictureCase kCases[] = {
    {"a progressive JPEG with thousands of scans", [] { return seeds::SmallJpeg(true); },
     [] { return JpegWithManyScans(2000); }},
    {"a PNG whose image data inflates far past its rows", [] { return PngWithEndlessData(0); },
     [] { return PngWithEndlessData(64); }},
};

class HostilePicture : public ::testing::TestWithParam<PictureCase> {};

TEST_P(HostilePicture, GivesNoPictureAndIsRefusedAsACover) {
  const std::string hostile = GetParam().hostile();
  ASSERT_TRUE(ui::DecodePicture(GetParam().sound()));
  EXPECT_FALSE(ui::DecodePicture(hostile));
#ifdef SFX_HOSTILE_WITH_PACKER
  using sfx::testing::Quoted;
  sfx::testing::Scene s;
  const std::string zip =
      sfx::testing::BuildZip({sfx::testing::FolderEntry("App/"), sfx::testing::FileEntry("App/a.txt", "hello")});
  sfx::testing::WriteBytes(s.dir.Native("app.zip"), zip);
  sfx::testing::WriteBytes(s.dir.Native("cover"), hostile);
  const auto [code, output] = sfx::testing::RunPacker("build --zip " + Quoted(s.dir.Native("app.zip")) +
                                                      " --name App --cover " + Quoted(s.dir.Native("cover")) +
                                                      " --block-out " + Quoted(s.dir.Native("out.bin")));
  EXPECT_EQ(code, 2) << output;
  EXPECT_FALSE(fs::exists(s.dir.Native("out.bin")));
#endif
}

INSTANTIATE_TEST_SUITE_P(Table, HostilePicture, ::testing::ValuesIn(kCases), sfx::testing::CaseWhat());

}  // namespace
}  // namespace sfx
