/*
 * Builds starting inputs for fuzzing in memory, as lists of a name and its bytes that the caller
 * writes out or feeds on. The lists cover packages, ZIP archives, pictures, solid data and text,
 * and each call builds its list afresh with no shared state. Small builders are reused across
 * them: the same little ZIP is a seed of its own and the payload of a whole package, and package
 * blocks appear both bare and appended to an executable image.
 */
#include "seeds/seed_files.h"

#include <jpeglib.h>

#include <cstdio>

#include "package/integrity_text.h"
#include "package/package_tag_list.h"
#include "package/package_tags.h"
#include "package/package_writer.h"
#include "support/minimal_pe.h"
#include "support/zip_builder.h"
#include "unit/ui/picture_fixtures.h"

namespace sfx::seeds {
namespace {

using sfx::testing::BuildZip;
using sfx::testing::FolderEntry;
using sfx::testing::ZipEntrySpec;

std::string Tagged(ByteView start, const std::string& content, ByteView end) {
  return std::string(start) + content + std::string(end);
}

std::string SmallZip() {
  ZipEntrySpec file;
  file.name = "app/a.txt";
  file.data = "hello, hello, hello";
  return BuildZip({FolderEntry("app/"), file});
}

// A minimal PE image whose one section ends where the overlay begins.
std::string PeImage(const std::string& overlay) {
  // The numbers belong together: 0x10 + 0x100 = 0x110, so changing one alone would move the
  // section's end away from the start of the appended overlay.
  return sfx::testing::MinimalPe({{0x10, 0x100}}, 0x110, 0x8664) + overlay;
}

}  // namespace

std::string SmallJpeg(bool progressive) {
  std::vector<unsigned char> pixels;
  for (int y = 0; y < 8; ++y) {
    // Eight rows of 16 * 3 = 48 bytes match the size passed below. The cast wraps large sums: the
    // last byte is 47 * 5 + 7 * 17 = 354, kept as 98.
    for (int i = 0; i < 16 * 3; ++i) pixels.push_back(static_cast<unsigned char>(i * 5 + y * 17));
  }
  return sfx::test::Jpeg(16, 8, 3, JCS_RGB, pixels, 0, progressive);
}

namespace {

// A 2 x 2 GIF89a with a global palette of two colours and a transparent one.
std::string Gif() {
  const unsigned char bytes[] = {'G', 'I', 'F', '8', '9', 'a', 2, 0, 2, 0, 0x80, 0, 0, 255, 0, 0, 0, 0, 255,
                                 0x21, 0xF9, 4, 1, 0, 0, 1, 0, 0x2C, 0, 0, 0, 0, 2, 0, 2, 0, 0, 2, 3, 0x44,
                                 0x34, 0x05, 0, 0x3B};
  // The length is explicit because the bytes contain zeros; read as a C string, the picture would
  // end after seven bytes.
  return std::string(reinterpret_cast<const char*>(bytes), sizeof bytes);
}

}  // namespace

// The archive section is empty and there is no install data section, so the integrity text is the
// one computed over no bytes.
std::string MinimalPackage() {
  return Tagged(package::tags::kArchiveStart, "", package::tags::kArchiveEnd) +
         Tagged(package::tags::kIntegrityStart, package::ComputeIntegrityText({}), package::tags::kIntegrityEnd);
}

std::vector<Seed> PackageSeeds() {
  package::PackageSettings s;
  const std::string zip = SmallZip();
  s.softwareName = "App";
  s.runAfterInstall = "App\\app.exe";
  const ByteBuffer whole = package::BuildPackage(s, zip);
  package::PackageSettings bare;
  // The bare settings go with a two-byte archive, which is too short to be a ZIP, while the last
  // seed wraps install data alone, without the rest of a package.
  return {
      {"minimal-package", std::string(package::WrapBlock(MinimalPackage()))},
      {"minimal-package-in-image", PeImage(std::string(package::WrapBlock(MinimalPackage())))},
      {"archive-only", std::string(package::WrapBlock(package::BuildPackage(bare, "PK")))},
      {"whole-package", std::string(package::WrapBlock(whole))},
      {"whole-package-in-image", PeImage(std::string(package::WrapBlock(whole)))},
      {"empty-block", std::string(package::WrapBlock(""))},
      {"install-data-without-integrity", std::string(package::WrapBlock(package::BuildInstallData(s, zip)))},
  };
}

std::vector<Seed> ZipSeeds() {
  ZipEntrySpec stored;
  stored.name = "app/stored.txt";
  stored.data = "stored bytes";
  stored.method = 0;
  ZipEntrySpec deflated;
  deflated.name = "app/deflated.txt";
  deflated.data = std::string(300, 'z') + "end";
  deflated.localExtra = sfx::testing::UtBlock(7, {1272715200, 1272715201, 1272715202});
  ZipEntrySpec chinese;
  chinese.name = "app/\xE4\xB8\xAD\xE6\x96\x87.txt";  // UTF-8, flagged
  chinese.flags = 0x800;
  chinese.data = "x";
  ZipEntrySpec zip64;
  zip64.name = "app/big.txt";
  zip64.data = "pretend";
  // Header ID 1, low byte first, marks a ZIP64 field, here with room for one 64-bit value. It sits
  // only in the central directory, on an entry of seven bytes that has no need of it.
  zip64.centralExtra = sfx::testing::ExtraBlock('\1', '\0', std::string(8, '\0'));
  // Copied after the stored entry is filled in, so it keeps method 0: with nothing to inflate,
  // only the checksum disagrees.
  ZipEntrySpec damaged = stored;
  damaged.name = "app/damaged.txt";
  damaged.corruptCrc = true;
  return {
      {"small", SmallZip()},
      {"stored-and-deflated", BuildZip({FolderEntry("app/"), stored, deflated})},
      {"utf8-name", BuildZip({FolderEntry("app/"), chinese})},
      {"zip64-extra", BuildZip({FolderEntry("app/"), zip64})},
      {"crc-mismatch", BuildZip({FolderEntry("app/"), damaged})},
      {"empty", BuildZip({})},
  };
}

std::vector<Seed> PictureSeeds() {
  using namespace sfx::test;
  DibFixture bmp;
  bmp.rows = std::string("\xFF\0\0\xFF\xFF\xFF\0\0\0\0\xFF\0\xFF\0\0\0", 16);
  DibFixture icon8;
  icon8.width = 16;
  // An icon's bitmap height counts the colour rows and the mask rows, so 32 stands for a picture
  // 16 high.
  icon8.height = 32;
  icon8.bitCount = 8;
  icon8.palette = {0xFF0000, 0x00FF00};
  // 16 * 16 = 256 index bytes, then 16 mask rows of 16 bits, each padded to 4 bytes: 320 in all.
  // Index 1 is the palette's second colour.
  icon8.rows = std::string(16 * 16 + 4 * 16, '\1');
  const std::vector<std::uint32_t> colours(4, 0x80FF0000u);
  return {
      {"bmp", std::string(Bmp(bmp))},
      {"ico", std::string(IconFile({{32, 0, 32, IconDib32(2, 2, colours, {false, true, false, true})},
                                    {16, 16, 8, Dib(icon8)}}))},
      {"cur", std::string(IconFile({{32, 0, 32, IconDib32(2, 2, colours, {false, false, true, true})}}, 2))},
      {"pcx256", std::string(Pcx256(3, 2, {0, 1, 2, 2, 1, 0}, {0xFF0000, 0x00FF00, 0x0000FF}))},
      {"pcxmono", std::string(PcxMono(9, 2, {true, false, true, false, true, false, true, false, true,
                                              false, false, true, true, false, false, true, true, false}))},
      {"png", std::string(SmallPng())},
      {"gif", Gif()},
      {"jpeg", SmallJpeg(false)},
      {"jpeg-progressive", SmallJpeg(true)},
  };
}

std::vector<Seed> SolidSeeds() {
  // Calls with addresses the x86 filter converts, among text.
  std::string code;
  // Each round adds seven bytes. The four after 0xE8 are the call's operand, low byte first,
  // running from 0x180 to 0x1BF.
  for (int i = 0; i < 64; ++i)
    code += std::string("\x55\xE8", 2) + static_cast<char>(0x80 + i) + std::string("\x01\0\0\xC3", 4);
  const std::string entries = "app/|#app/a.txt|hello, hello#app/b.txt|words and words#app/c.dll|MZ" + code;
  // The seeds differ only in their first byte. It stays a separate literal because a hex escape
  // would swallow the "a" of "app".
  return {
      {"one-part", "\x03" + entries},
      {"two-parts-x86", "\x55" + entries},
      {"four-parts-x86-repeated", "\x7F" + entries},
      {"plain-copies", "\x9F" + entries},
  };
}

std::vector<Seed> TextSeeds() {
  // Some of these put 0x5C, the backslash, right after a byte above 0x7F, where code page 936 can
  // read it as the second half of a character instead of a separator.
  return {
      {"utf8", "licence \xE8\xAE\xB8\xE5\x8F\xAF\r\nline two\n"},
      {"cp936", "\xD0\xED\xBF\xC9\xD0\xAD\xD2\xE9 a\\b"},
      {"names", "app/CON.txt|a:b|trail.|\xB5\x5C..|../x|\x80\xFF"},
      {"mixed", "\xEF\xBB\xBF\xF0\x9F\x98\x80\xC4\x5C\xFE"},
  };
}

}  // namespace sfx::seeds
