/*
 * Pins down how the ansi_text helpers treat strings in which a character may take one or two
 * bytes. Find, FindLast and Split step by whole characters, so a second byte never matches a
 * separator, while FindBytes, Left, Right and Mid work on single bytes. Positions count bytes from
 * 1, and -1 means not found. Find and Split run from tables whose rows carry their own failure
 * text; the other helpers are checked directly.
 */
#include "text/ansi_text.h"

#include <gtest/gtest.h>

#include "support/case_name.h"

namespace sfx::text {
namespace {

// "\xC4\x5C" is one two-byte character whose second byte is a backslash;
// "\xB0\xB2" is another (an ordinary Chinese character).
struct FindCase {
  const char* what;
  std::string text;
  std::string pattern;
  // One-based byte position: in "a\b\c", starting at 1 gives 2 and starting at 3 gives 4.
  int start;
  int expected;
};

class FindTest : public ::testing::TestWithParam<FindCase> {};

TEST_P(FindTest, MatchesOnlyAtCharacterStarts) {
  const auto& c = GetParam();
  EXPECT_EQ(Find(c.text, c.pattern, c.start), c.expected) << c.what;
}

// The literal "\xC4\x5C" "a\\" stays in two parts because a hex escape would otherwise take the
// following "a" as another digit.
INSTANTIATE_TEST_SUITE_P(
    Cases, FindTest,
    ::testing::Values(FindCase{"plain first match", "a\\b\\c", "\\", 1, 2},
                    FindCase{"search from a later start", "a\\b\\c", "\\", 3, 4},
                    FindCase{"second byte of a character is not a backslash", "\xC4\x5C" "a\\", "\\", 1, 4},
                    FindCase{"whole two-byte character is found", "ab\xB0\xB2", "\xB0\xB2", 1, 3},
                    FindCase{"lead byte at the very end ends the search", "ab\xB0", "\xB0", 1, -1},
                    FindCase{"empty pattern is never found", "abc", "", 1, -1},
                    FindCase{"nothing found", "abc", "x", 1, -1},
                    FindCase{"start past the end", "abc", "c", 4, -1},
                    FindCase{"case-sensitive", "Name", "name", 1, -1}),
    sfx::testing::CaseWhat());

TEST(FindLastTest, StepsOverTwoByteCharacters) {
  EXPECT_EQ(FindLast("C:\\dir\\file", "\\"), 7);
  EXPECT_EQ(FindLast("C:\\\xC4\x5C", "\\"), 3);
  EXPECT_EQ(FindLast("none", "\\"), -1);
}

// The explicit length 7 keeps the bytes after the embedded zero, which a plain literal would lose.
TEST(FindBytesTest, PlainBytesIncludingZero) {
  const std::string buffer("ab\0cd\xC4\x5C", 7);
  EXPECT_EQ(FindBytes(buffer, std::string("\0c", 2)), 3);
  EXPECT_EQ(FindBytes(buffer, "\\"), 7);  // buffers know no characters
  EXPECT_EQ(FindBytes(buffer, ""), -1);
  EXPECT_EQ(FindBytes(buffer, "ab", 2), -1);
}

struct SplitCase {
  const char* what;
  std::string text;
  std::vector<std::string> pieces;
};

class SplitTest : public ::testing::TestWithParam<SplitCase> {};

TEST_P(SplitTest, KeepsInnerEmptyPiecesOnly) {
  EXPECT_EQ(Split(GetParam().text, ","), GetParam().pieces) << GetParam().what;
}

// In "\xB0,a" the lead byte takes the comma as its second byte, so the text stays one piece. A
// lone "," gives one empty piece: the one before it is kept, the one after it dropped.
INSTANTIATE_TEST_SUITE_P(
    Cases, SplitTest,
    ::testing::Values(SplitCase{"empty text gives nothing", "", {}},
                    SplitCase{"one piece", "a.exe", {"a.exe"}},
                    SplitCase{"adjacent separators keep an empty piece", "a,,b", {"a", "", "b"}},
                    SplitCase{"leading separator keeps an empty piece", ",a", {"", "a"}},
                    SplitCase{"trailing separator adds nothing", "a,b,", {"a", "b"}},
                    SplitCase{"separator inside a character is not one", "\xB0,a", {"\xB0,a"}},
                    SplitCase{"only a separator", ",", {""}}),
    sfx::testing::CaseWhat());

TEST(PartsTest, LeftRightMidCountBytes) {
  const std::string t = "ab\xB0\xB2";
  EXPECT_EQ(Left(t, 3), "ab\xB0");
  EXPECT_EQ(Right(t, 1), "\xB2");  // may give the second byte of a character
  EXPECT_EQ(Right(t, 10), t);
  EXPECT_EQ(Mid(t, 2, 2), "b\xB0");
  EXPECT_EQ(Mid(t, 3), "\xB0\xB2");
  EXPECT_EQ(Mid(t, 5), "");
  EXPECT_EQ(LastByte(t), '\xB2');
  EXPECT_EQ(LastByte(""), '\0');
}

// The length 5 puts "cd" behind the zero, so the result "ab" shows the cut.
TEST(ConversionTest, BufferToTextStopsAtFirstZero) {
  EXPECT_EQ(FromBuffer(std::string("ab\0cd", 5)), "ab");
  EXPECT_EQ(FromBuffer("abc"), "abc");
  EXPECT_EQ(FromBuffer(""), "");
  EXPECT_EQ(FromInt(-1), "-1");
  EXPECT_EQ(FromInt(0), "0");
}

}  // namespace
}  // namespace sfx::text
