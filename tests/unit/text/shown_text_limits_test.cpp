/*
 * Checks how a text is measured and then judged against the display limit. MeasureText gives the
 * character count and the longest line with its number; FitsShownText takes that result. The table
 * fixes the counting rules, and the last test probes the limit from both sides.
 */
#include "text/shown_text_limits.h"

#include <gtest/gtest.h>

#include <string>

#include "support/case_name.h"

namespace sfx::text {
namespace {

struct ExtentCase {
  const char* what;
  std::string text;
  std::size_t characters;
  std::size_t longestLine;
  // Counted from 1: the first of equally long lines, and 1 for the empty text.
  std::size_t longestLineAt;
};

class MeasureTextTest : public ::testing::TestWithParam<ExtentCase> {};

TEST_P(MeasureTextTest, CountsCharactersAsTheEditBoxDoes) {
  const auto& c = GetParam();
  const TextExtent e = MeasureText(c.text);
  EXPECT_EQ(e.characters, c.characters) << c.what;
  EXPECT_EQ(e.longestLine, c.longestLine) << c.what;
  EXPECT_EQ(e.longestLineAt, c.longestLineAt) << c.what;
}

// Example: B0 0D a 0D 0A b has three characters, because the first 0D belongs to B0 and only the
// later pair ends a line; the longest line holds two.
INSTANTIATE_TEST_SUITE_P(
    Cases, MeasureTextTest,
    ::testing::Values(ExtentCase{"empty text", "", 0, 0, 1},
                      ExtentCase{"a two-byte character is one", "a\xB0\xB2" "b", 3, 3, 1},
                      ExtentCase{"line breaks are not counted", "ab\r\ncde\r\n", 5, 3, 2},
                      ExtentCase{"a lone line feed ends a line too", "abcd\nef", 6, 4, 1},
                      ExtentCase{"the last line without a break counts", "a\r\nbcdef", 6, 5, 2},
                      ExtentCase{"the first of equally long lines is named", "abc\ndef\nab", 8, 3, 1},
                      ExtentCase{"a line feed after a lead byte is its second byte", "ab\xB0\nc", 4, 4, 1},
                      ExtentCase{"a lead byte at the very end is one character", "ab\xB0", 3, 3, 1},
                      ExtentCase{"a second byte 0x0D is part of its character", "\xB0\r" "a\r\nb", 3, 2, 1}),
    sfx::testing::CaseWhat());

// Only the whole length counts: a line of any length is shown (broken).
TEST(ShownTextLimitsTest, RefusesOnlyPastTheWholeLimit) {
  const std::string line(kMaxShownTextCharacters, 'x');
  EXPECT_TRUE(FitsShownText(MeasureText(line)));
  EXPECT_FALSE(FitsShownText(MeasureText(line + "x")));
  std::string text;
  // A row is 64 bytes but 62 characters, so the loop stops once the counted characters pass the
  // limit.
  const std::string row = std::string(62, 'y') + "\r\n";
  while (text.size() / row.size() * 62 <= kMaxShownTextCharacters) text += row;
  EXPECT_FALSE(FitsShownText(MeasureText(text)));
  text.resize(text.size() / 2);
  EXPECT_TRUE(FitsShownText(MeasureText(text)));
}

}  // namespace
}  // namespace sfx::text
