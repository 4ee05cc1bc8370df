#include "package/image_reader.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

namespace sfx::package {
namespace {

// Where a pattern lies relative to the window edges decides whether a
// windowed search sees it whole; every placement must find what a plain
// search finds.
struct FindCase {
  const char* name;
  std::size_t window;
  std::size_t at;  // where "<tag>" is put in 100 bytes of '.'
  std::uint64_t from;
  std::uint64_t limit;
};

class FindInImageTest : public ::testing::TestWithParam<FindCase> {};

TEST_P(FindInImageTest, FindsWhatAPlainSearchFinds) {
  const FindCase& c = GetParam();
  std::string bytes(100, '.');
  bytes.replace(c.at, 5, "<tag>");
  MemoryImageSource image(bytes, c.window);
  const std::size_t plain = ByteView(bytes).substr(0, c.limit).find("<tag>", c.from);
  const auto found = FindInImage(image, "<tag>", c.from, c.limit);
  if (plain == ByteView::npos) {
    EXPECT_FALSE(found);
  } else {
    ASSERT_TRUE(found);
    EXPECT_EQ(*found, plain);
  }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, FindInImageTest,
    ::testing::Values(FindCase{"InsideTheFirstWindow", 16, 3, 0, 100}, FindCase{"AcrossTheFirstEdge", 16, 13, 0, 100},
                    FindCase{"EndingRightAtAnEdge", 16, 11, 0, 100}, FindCase{"InALaterWindow", 16, 70, 0, 100},
                    FindCase{"InWindowsAsLongAsThePattern", 5, 47, 0, 100},
                    FindCase{"StartingBeforeTheSearchStart", 16, 20, 21, 100},
                    FindCase{"RunningPastTheLimit", 16, 60, 0, 63}, FindCase{"EndingAtTheLimit", 16, 60, 0, 65},
                    FindCase{"AtTheVeryEnd", 7, 95, 0, 100}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(ImageReaderTest, WindowsSmallerThanThePatternFindNothingRatherThanPartOfIt) {
  MemoryImageSource image("..<tag>..", 4);
  EXPECT_FALSE(FindInImage(image, "<tag>", 0, 9));
}

TEST(ImageReaderTest, CopiesCrossWindowsAndTextsStopAtTheirZero) {
  const std::string bytes = std::string("0123456789abcdef") + std::string("xy\0zz", 5);
  MemoryImageSource image(bytes, 3);
  EXPECT_EQ(CopyRange(image, {2, 15}), bytes.substr(2, 15));
  EXPECT_EQ(CopyTextRange(image, {10, 11}), "abcdefxy");
  EXPECT_EQ(CopyTextRange(image, {0, 4}), "0123");
  // A stretch past the end cannot be read at all.
  EXPECT_FALSE(CopyRange(image, {19, 5}));
  EXPECT_FALSE(CopyTextRange(image, {19, 5}));
}

TEST(ImageReaderTest, AWindowAsLargeAsMemoryNeverSearchesBeforeTheStart) {
  // Bytes in memory come as one window of the largest size; stepping on from
  // it must not wrap around to the earlier occurrence.
  const std::string bytes = "</end> ... <start> and no end after it";
  MemoryImageSource image(bytes);
  EXPECT_EQ(FindInImage(image, "</end>", 0, bytes.size()), std::optional<std::uint64_t>(0));
  EXPECT_EQ(FindInImage(image, "</end>", 10, bytes.size()), std::nullopt);
}

}  // namespace
}  // namespace sfx::package
