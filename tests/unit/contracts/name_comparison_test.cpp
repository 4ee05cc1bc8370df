// The one rule by which names are compared ignoring letter case.
#include <gtest/gtest.h>

#include "host/name_comparison.h"
#include "contracts/subject.h"

namespace sfx::host {
namespace {

using contract::Cp936;

TEST(NameComparisonTest, LettersOfEveryScriptCodePage936HoldsMatchTheirOtherCase) {
  struct Case {
    const char* a;
    const char* b;
    bool same;
  };
  const Case cases[] = {
      {"Setup.exe", "SETUP.EXE", true},   {"αβγ", "ΑΒΓ", true},        {"ёж", "ЁЖ", true},
      {"ｓｅｔｕｐ", "ＳＥＴＵＰ", true}, {"ⅹ", "Ⅹ", true},          {"安装", "安装", true},
      {"ā", "a", false},                  {"丄", "乤", false},        {"Setup", "Setup.exe", false},
      {"", "", true},                     {"ａ", "a", false},         // full-width is not ASCII
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.a) + " / " + c.b);
    EXPECT_EQ(SameNameIgnoringCase(Cp936(c.a), Cp936(c.b)), c.same);
  }
}

TEST(NameComparisonTest, SystemNamesMeetTheCaseOfCodePage936Letters) {
  // A name from the system may hold the partner code page 936 lacks.
  EXPECT_TRUE(SameNameIgnoringCase(std::u16string_view(u"\u0100.exe"), FoldedName(std::string_view(Cp936("ā.exe")))));
  EXPECT_TRUE(SameNameIgnoringCase(std::u16string_view(u"\u00B5"), FoldedName(std::string_view(Cp936("μ")))));
}

TEST(NameComparisonTest, BytesThatAreNoCodePage936TextMatchOnlyThemselves) {
  EXPECT_TRUE(SameNameIgnoringCase("a\xFF", "a\xFF"));
  EXPECT_FALSE(SameNameIgnoringCase("a\xFF", "A\xFF"));
  // A lone lead byte is not the Latin-1 letter of the same number.
  EXPECT_FALSE(SameNameIgnoringCase("\xE0", Cp936("à")));
}

}  // namespace
}  // namespace sfx::host
