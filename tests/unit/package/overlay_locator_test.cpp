#include "package/overlay_locator.h"

#include <gtest/gtest.h>

#include "package/package_writer.h"
#include "support/case_name.h"

namespace sfx::package {
namespace {

struct Section {
  std::uint32_t rawSize;
  std::uint32_t rawPointer;
};

// A minimal PE image: DOS header, "PE\0\0", COFF header, no optional header,
// the section table, then raw data up to the end of the last section.
ByteBuffer MakeImage(const std::vector<Section>& sections, std::size_t fileSize) {
  ByteBuffer b(0x40, '\0');
  b[0] = 'M';
  b[1] = 'Z';
  b[0x3C] = 0x40;
  b += std::string("PE\0\0", 4);
  ByteBuffer coff(20, '\0');
  coff[0] = 0x4C;
  coff[1] = 0x01;
  coff[2] = static_cast<char>(sections.size());
  b += coff;
  for (const auto& s : sections) {
    ByteBuffer h(40, '\0');
    for (int i = 0; i < 4; ++i) {
      h[16 + i] = static_cast<char>(s.rawSize >> (8 * i));
      h[20 + i] = static_cast<char>(s.rawPointer >> (8 * i));
    }
    b += h;
  }
  b.resize(std::max(b.size(), fileSize), '\0');
  return b;
}

TEST(OverlayLocatorTest, BlockAfterTheLastSectionIsFound) {
  ByteBuffer image = MakeImage({{0x200, 0x200}, {0x100, 0x400}, {0, 0x9000}}, 0x500);
  ASSERT_EQ(OverlayOffset(image), 0x500u);
  image += WrapBlock("package bytes");
  image += "signature appended later";
  EXPECT_EQ(FindPackage(image), ByteView("package bytes"));
}

TEST(OverlayLocatorTest, BareBlockIsAPackageToo) {
  EXPECT_EQ(FindPackage(WrapBlock("pkg")), ByteView("pkg"));
  EXPECT_EQ(FindPackage(WrapBlock("")), ByteView(""));
}

struct HostileCase {
  const char* what;
  ByteBuffer file;
};

class HostileFileTest : public ::testing::TestWithParam<HostileCase> {};

TEST_P(HostileFileTest, GivesNoPackageAndNeverReadsOutside) {
  EXPECT_FALSE(FindPackage(GetParam().file)) << GetParam().what;
}

ByteBuffer WithBlockHeader(ByteBuffer image, std::uint32_t count, std::uint32_t length) {
  AppendLe32(image, count);
  AppendLe32(image, length);
  return image;
}

ByteBuffer Patched(ByteBuffer b, std::size_t at, char value) {
  b[at] = value;
  return b;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, HostileFileTest,
    ::testing::Values(
        HostileCase{"empty file", ""}, HostileCase{"only MZ", "MZ"},
        HostileCase{"new header offset past the end", Patched(MakeImage({{0x10, 0x200}}, 0x210), 0x3C, '\x7F')},
        HostileCase{"no PE signature", Patched(MakeImage({{0x10, 0x200}}, 0x210), 0x40, 'X')},
        HostileCase{"no sections", MakeImage({}, 0x200)},
        HostileCase{"section table past the end", Patched(MakeImage({{0x10, 0x200}}, 0x210), 0x46, '\xFF')},
        HostileCase{"section data past the end", MakeImage({{0x1000, 0x200}}, 0x300)},
        HostileCase{"section pointer near 4 GiB", MakeImage({{0x10, 0xFFFFFFF8}}, 0x300)},
        HostileCase{"image without a block", MakeImage({{0x10, 0x200}}, 0x210)},
        HostileCase{"block header cut short", MakeImage({{0x10, 0x200}}, 0x210) + "\1\0\0"},
        HostileCase{"block count other than one", WithBlockHeader(MakeImage({{0x10, 0x200}}, 0x210), 2, 0)},
        HostileCase{"block length past the end", WithBlockHeader(MakeImage({{0x10, 0x200}}, 0x210), 1, 5)},
        HostileCase{"block length near 4 GiB", WithBlockHeader(MakeImage({{0x10, 0x200}}, 0x210), 1, 0xFFFFFFFF)},
        HostileCase{"bare block length past the end", WithBlockHeader("", 1, 1)}),
    sfx::testing::CaseWhat());

}  // namespace
}  // namespace sfx::package
