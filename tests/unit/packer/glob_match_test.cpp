// The one glob rule of --exclude, the same on Linux and on Windows.
#include <gtest/gtest.h>

#include "glob_match.h"
#include "support/case_name.h"

namespace sfx::packer::test {
namespace {

// Runs GlobMatch over a table of patterns and texts and compares each answer with the expected
// one. The inPath flag decides what a slash means: with it, a star or a question mark stops at a
// folder separator; without it, a slash is a character like the others. Matching goes by UTF-8
// character, not by byte.
struct GlobCase {
  const char* what;
  const char* pattern;
  const char* text;
  bool inPath;
  bool matches;
};

void PrintTo(const GlobCase& c, std::ostream* os) { *os << c.what; }

class GlobRule : public ::testing::TestWithParam<GlobCase> {};

TEST_P(GlobRule, MatchesAsAShellWould) {
  const GlobCase& c = GetParam();
  EXPECT_EQ(GlobMatch(c.pattern, c.text, c.inPath), c.matches) << c.pattern << " / " << c.text;
}

// The escapes are UTF-8 bytes: one question mark has to take all three of \xE8\xAF\xB4. In "[]x]"
// the first closing bracket is a member, so the set holds "]" and "x". The last text has no "b",
// so plain backtracking would try a huge number of ways to share its letters among the stars
// before giving up.
INSTANTIATE_TEST_SUITE_P(
    Cases, GlobRule,
    ::testing::Values(
        GlobCase{"a star takes any run of characters", "*.pdb", "debug.pdb", false, true},
        GlobCase{"a star takes nothing too", "a*b", "ab", false, true},
        GlobCase{"the end must match", "*.pdb", "debug.pdb.txt", false, false},
        GlobCase{"case counts", "*.PDB", "debug.pdb", false, false},
        GlobCase{"a star stops at a folder in a path", "App/*.log", "App/sub/x.log", true, false},
        GlobCase{"a star matches within one level of a path", "App/*/x.log", "App/sub/x.log", true, true},
        GlobCase{"a name pattern matches a slash it was not told about", "*x.log", "App/x.log", false, true},
        GlobCase{"a question mark is one Chinese character", "?.txt", "\xE8\xAF\xB4.txt", false, true},
        GlobCase{"a question mark is never two characters", "?.txt", "ab.txt", false, false},
        GlobCase{"a question mark is no folder separator in a path", "App?x", "App/x", true, false},
        GlobCase{"a set takes one of its characters", "log[0-9].txt", "log7.txt", false, true},
        GlobCase{"a set refuses what it lacks", "log[0-9].txt", "logx.txt", false, false},
        GlobCase{"an exclamation mark negates a set", "[!a]*", "b.txt", false, true},
        GlobCase{"a caret negates a set too", "[^a]*", "a.txt", false, false},
        GlobCase{"a closing bracket first is a member", "[]x]", "]", false, true},
        GlobCase{"a set of Chinese characters", "[\xE6\x95\xB0\xE8\xAF\xB4]", "\xE8\xAF\xB4", false, true},
        GlobCase{"an unclosed bracket is an ordinary character", "a[b", "a[b", false, true},
        GlobCase{"a backslash takes a star as it is", "a\\*", "a*", false, true},
        GlobCase{"an escaped star is no wildcard", "a\\*", "ab", false, false},
        GlobCase{"many stars over a long name end quickly", "*a*a*a*a*a*a*a*b", "aaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaa",
                 false, false}),
    sfx::testing::CaseWhat());

}  // namespace
}  // namespace sfx::packer::test
