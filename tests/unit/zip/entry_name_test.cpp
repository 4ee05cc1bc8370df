#include "zip/entry_name.h"

#include <gtest/gtest.h>

#include "support/case_name.h"

namespace sfx::zip {
namespace {

struct NameCase {
  const char* what;
  std::string_view name;
  bool escapes;
};

class EntryName : public ::testing::TestWithParam<NameCase> {};

TEST_P(EntryName, EscapesOnlyWhenItCouldLeaveTheTarget) {
  EXPECT_EQ(EscapesTarget(GetParam().name), GetParam().escapes) << GetParam().what;
}

INSTANTIATE_TEST_SUITE_P(
    Table, EntryName,
    ::testing::Values(NameCase{"a plain nested file", "a/b/c.txt", false},
                      NameCase{"dots inside a name", "a/..b/c..txt", false},
                      NameCase{"a single dot component", "./a.txt", false},
                      NameCase{"a parent component", "a/../../evil.txt", true},
                      NameCase{"a leading parent component", "../evil.txt", true},
                      NameCase{"a parent component with backslashes", "a\\..\\..\\evil.txt", true},
                      NameCase{"a trailing parent component", "a/..", true},
                      NameCase{"dots and a space Windows reads as parent", "a/.. /evil.txt", true},
                      NameCase{"three dots", ".../evil.txt", true},
                      NameCase{"a leading slash", "/etc/evil", true},
                      NameCase{"a leading backslash", "\\evil", true},
                      NameCase{"a drive prefix", "C:evil.txt", true},
                      NameCase{"a drive path", "c:\\windows\\evil.dll", true},
                      // \xB5\x5C is one character whose second byte is a backslash: no separator there.
                      NameCase{"a trail byte 0x5C between dots", "..\xB5\x5C..", false},
                      NameCase{"a Chinese folder", "\xD6\xD0\xCE\xC4/a.txt", false}),
    sfx::testing::CaseWhat());

TEST(EntryName, NamesFolderByItsLastCharacter) {
  EXPECT_TRUE(NamesFolder("a/"));
  EXPECT_TRUE(NamesFolder("a\\"));
  EXPECT_FALSE(NamesFolder("a"));
  EXPECT_FALSE(NamesFolder(""));
  EXPECT_FALSE(NamesFolder("\xB5\x5C"));  // a character ending in byte 0x5C
}

// Windows' code page 936 holds the euro sign as the one byte 0x80, which
// the installer's own walks pair with the byte after it: a name is taken
// only where that pairing can hide no separator and shift no character.
struct EuroCase {
  const char* what;
  std::string_view name;
  bool creatable;
};

class EuroName : public ::testing::TestWithParam<EuroCase> {};

TEST_P(EuroName, IsCreatableOnlyWhereThePairingHidesNothing) {
  const NameProblem problem = WindowsNameProblem(GetParam().name);
  EXPECT_EQ(problem == NameProblem::kNone, GetParam().creatable) << WindowsNameText(problem);
}

INSTANTIATE_TEST_SUITE_P(
    Table, EuroName,
    ::testing::Values(EuroCase{"before a dot", "\xBC\xDB\xB8\xF1\x80.txt", true},
                      EuroCase{"at the end of a name", "a/price\x80", true},
                      EuroCase{"before a letter", "\x80uro.txt", true},
                      EuroCase{"before a separator", "a\x80/b.txt", false},
                      EuroCase{"before a backslash", "a\x80\\..\\..\\evil.txt", false},
                      EuroCase{"before a Chinese character", "\x80\xBC\xDB.txt", false}),
    sfx::testing::CaseWhat());

TEST(EntryName, FoldsALetterAfterTheEuroSignAsWindowsDoes) {
  EXPECT_EQ(FoldedName("\x80uro.txt"), FoldedName("\x80URO.TXT"));
  EXPECT_EQ(FoldedName("\xB5\x61"), "\xB5\x61");  // a trail byte is no letter
}

}  // namespace
}  // namespace sfx::zip
