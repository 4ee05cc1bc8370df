/*
 * Builds small PE images and bare blocks in memory and checks which of them FindPackage accepts. A
 * package is looked for where the data of the last section ends, or at the start of the file when
 * the file is nothing but a block. The malformed inputs differ from a sound file in few places, so
 * that each exercises its own bounds check.
 */
#include "package/overlay_locator.h"

#include <gtest/gtest.h>

#include "package/package_writer.h"
#include "support/case_name.h"
#include "support/minimal_pe.h"

namespace sfx::package {
namespace {

ByteBuffer MakeImage(const std::vector<sfx::testing::PeSection>& sections, std::size_t fileSize) {
  return sfx::testing::MinimalPe(sections, fileSize);
}

TEST(OverlayLocatorTest, BlockAfterTheLastSectionIsFound) {
  // Each pair is a section's data size and file offset. The overlay starts at 0x400 + 0x100 =
  // 0x500; the empty section at 0x9000 must not count, though its offset is the highest.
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

// Writes the 8 bytes that precede a package, count first, without any package bytes after them, so
// any length above zero points past the end.
ByteBuffer WithBlockHeader(ByteBuffer image, std::uint32_t count, std::uint32_t length) {
  text::AppendLe32(image, count);
  text::AppendLe32(image, length);
  return image;
}

ByteBuffer Patched(ByteBuffer b, std::size_t at, char value) {
  b[at] = value;
  return b;
}

// The values near 4 GiB catch 32-bit sums: 0xFFFFFFF8 + 0x10 wraps to 8, which would look like an
// offset inside the file.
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
