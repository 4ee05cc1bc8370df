#include "ui/long_lines.h"

#include <gtest/gtest.h>

#include <string>

#include "support/case_name.h"

namespace sfx::ui {
namespace {

struct BreakCase {
  const char* what;
  std::u16string text;
  std::size_t limit;
  std::u16string shown;  // empty: the text goes to the box as it is
};

class LongLinesTest : public ::testing::TestWithParam<BreakCase> {};

TEST_P(LongLinesTest, BreaksOnlyLinesPastTheLimit) {
  const auto& c = GetParam();
  const auto shown = WithLongLinesBroken(std::u16string_view(c.text), c.limit);
  if (c.shown.empty()) {
    EXPECT_FALSE(shown.has_value()) << c.what;
  } else {
    ASSERT_TRUE(shown.has_value()) << c.what;
    EXPECT_EQ(*shown, c.shown) << c.what;
  }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, LongLinesTest,
    ::testing::Values(
        BreakCase{"lines up to the limit stay", u"abcd\r\nefgh\r\n", 4, u""},
        BreakCase{"the empty text stays", u"", 4, u""},
        BreakCase{"a line past the limit without a blank breaks at the limit", u"abcdefghij", 4,
                  u"abcd\r\nefgh\r\nij"},
        BreakCase{"a line past the limit breaks after its last blank", u"ab cd efgh", 8, u"ab cd \r\nefgh"},
        BreakCase{"a blank right at the limit ends the row", u"abc defg", 4, u"abc \r\ndefg"},
        BreakCase{"a tab is a blank too", u"ab\tcdefgh", 4, u"ab\t\r\ncdef\r\ngh"},
        BreakCase{"the count starts again after a break", u"abcdef\r\nabcdefgh", 6, u"abcdef\r\nabcdef\r\ngh"},
        BreakCase{"a lone line feed does not end a line for the box", u"abc\ndefg", 4, u"abc\n\r\ndefg"},
        BreakCase{"a line break is not cut in two", u"abcd\r\nef", 4, u""},
        BreakCase{"a surrogate pair at the limit is one character", u"abc\U0001F600de", 4,
                  u"abc\U0001F600\r\nde"},
        BreakCase{"a surrogate pair is never split", u"abcd\U0001F600", 4, u"abcd\r\n\U0001F600"},
        BreakCase{"Chinese text breaks between two characters", u"许可协议许可协议", 3,
                  u"许可协\r\n议许可\r\n协议"},
        BreakCase{"Chinese text breaks after a stop or a comma", u"许可。协议许，可", 4,
                  u"许可。\r\n协议许，\r\n可"}),
    sfx::testing::CaseWhat());

// A blank too far back would leave a row that ends visibly short: the
// break comes at the limit then; a blank just within reach takes it.
TEST(LongLinesTest, ABlankFarBeforeTheLimitIsPassedOver) {
  const std::u16string head(9, u'h'), reach(kBlankReach, u'x');
  const std::size_t limit = head.size() + 1 + kBlankReach;
  const std::u16string near = head + u" " + reach + u"yz";
  EXPECT_EQ(*WithLongLinesBroken(std::u16string_view(near), limit), head + u" \r\n" + reach + u"yz");
  const std::u16string far = head + u" " + reach + u"x" + u"yz";
  EXPECT_EQ(*WithLongLinesBroken(std::u16string_view(far), limit + 1), head + u" " + reach + u"x\r\nyz");
}

// A long text of words and Chinese in one paragraph: every shown line keeps
// to the limit, and taking the inserted breaks out gives the text back.
TEST(LongLinesTest, ShownLinesKeepToTheLimitAndHoldTheWholeText) {
  std::u16string text;
  for (int i = 0; text.size() < 50000; ++i)
    text += i % 3 ? u"本软件许可协议是您与软件作者之间的法律协议。" : u"Licence terms apply to every copy. ";
  for (const std::size_t limit : {64u, 1000u, 4096u}) {
    const auto shown = WithLongLinesBroken(std::u16string_view(text), limit);
    ASSERT_TRUE(shown.has_value());
    std::u16string joined;
    for (std::size_t start = 0, end; start <= shown->size(); start = end + 2) {
      end = shown->find(u"\r\n", start);
      const bool last = end == std::u16string::npos;
      if (last) end = shown->size();
      EXPECT_LE(end - start, limit);
      // No row ends further before the limit than a blank may be.
      if (!last) {
        EXPECT_GE(end - start + kBlankReach, limit);
      }
      joined += shown->substr(start, end - start);
    }
    EXPECT_EQ(joined, text) << limit;
  }
}

}  // namespace
}  // namespace sfx::ui
