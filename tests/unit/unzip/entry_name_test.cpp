/*
 * Puts archive entry names to the check that keeps extraction inside its target folder, and to the
 * one that tells folders from files. Both must read names as double-byte text: a byte 0x5C that is
 * the second half of a character is no backslash. The table pairs each name with the expected
 * answer.
 */
#include "unzip/entry_name.h"

#include <gtest/gtest.h>

#include "support/case_name.h"

namespace sfx::unzip {
namespace {

struct NameCase {
  const char* what;
  std::string_view name;
  bool escapes;
};

// The table runs as suite Table/EntryName, so the plain TEST below can use the name EntryName
// without a clash of fixtures.
class EntryName : public ::testing::TestWithParam<NameCase> {};

TEST_P(EntryName, EscapesOnlyWhenItCouldLeaveTheTarget) {
  EXPECT_EQ(EscapesTarget(GetParam().name), GetParam().escapes) << GetParam().what;
}

// Parent components are refused without working out where they lead: "a/.." would end in the
// target itself and still counts as escaping. "C:evil.txt" has no slash but is relative to the
// current folder of drive C.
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

}  // namespace
}  // namespace sfx::unzip
