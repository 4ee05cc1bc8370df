/*
 * Checks PieceEnd, which says where the next piece of a long UTF-16 text stops. A table covers
 * single calls at the edges, and a loop then walks a whole text piece by piece, feeding each end
 * back in as the next start.
 */
#include "ui/text_pieces.h"

#include <gtest/gtest.h>

#include <string>

#include "support/case_name.h"

namespace sfx::ui {
namespace {

struct PieceCase {
  const char* what;
  std::u16string text;
  // `from` and `end` count from the start of the text, `size` from `from`: with 4 and 6 the piece
  // may reach 10, and the last line feed before that ends it at 8.
  std::size_t from, size, end;
};

class PieceEndTest : public ::testing::TestWithParam<PieceCase> {};

TEST_P(PieceEndTest, EndsAfterALineBreakWhereThereIsOne) {
  const auto& c = GetParam();
  EXPECT_EQ(PieceEnd(std::u16string_view(c.text), c.from, c.size), c.end) << c.what;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, PieceEndTest,
    ::testing::Values(PieceCase{"the rest fits", u"ab\r\ncd", 0, 6, 6},
                      PieceCase{"after the last line feed within the size", u"ab\r\ncd\r\nef", 0, 9, 8},
                      PieceCase{"a line feed right at the size", u"ab\r\ncdef", 0, 4, 4},
                      PieceCase{"a line longer than the size is cut at the size", u"abcdefgh\r\n", 0, 5, 5},
                      PieceCase{"counts from the piece's start", u"ab\r\ncd\r\nef\r\ngh", 4, 6, 8},
                      PieceCase{"a start at the end gives the end", u"abc", 3, 2, 3}),
    sfx::testing::CaseWhat());

// Pieces cover the text once, in order, whatever the line lengths.
TEST(PieceEndTest, PiecesCoverTheTextExactlyOnce) {
  std::u16string text;
  for (int i = 0; i < 500; ++i) text += std::u16string(static_cast<std::size_t>(i % 37), u'x') + u"\r\n";
  std::u16string joined;
  std::size_t pieces = 0;
  for (std::size_t at = 0; at < text.size(); ++pieces) {
    const std::size_t end = PieceEnd(std::u16string_view(text), at, 100);
    // A piece without progress would keep this loop running for ever.
    ASSERT_GT(end, at);
    ASSERT_LE(end - at, 100u);
    joined += text.substr(at, end - at);
    at = end;
  }
  EXPECT_EQ(joined, text);
  // Pieces end at line breaks, mostly short of 100 units, so there must be more than the plain
  // quotient.
  EXPECT_GT(pieces, text.size() / 100);
}

}  // namespace
}  // namespace sfx::ui
