/*
 * Checks how a command line without quotes is split into a program and its arguments, and how the
 * program part is then put in quotes. The check for existing files is passed in as a callable, so
 * the tests answer it from a set of paths or a fixed lambda and need no files on disk. The table
 * cases compare the whole resulting line, while the last test looks at the separate parts of the
 * split.
 */
#include "host/program_command.h"

#include <gtest/gtest.h>

#include <set>

namespace sfx::host {
namespace {

struct Case {
  const char* name;
  const char* commandLine;
  // The paths the check reports as existing. The lookup is exact, so letter case and a missing
  // ".exe" both count.
  std::set<AnsiText> files;
  const char* expected;
};

class QuotedProgramCommandTest : public ::testing::TestWithParam<Case> {};

TEST_P(QuotedProgramCommandTest, Quotes) {
  const Case& c = GetParam();
  const AnsiText got = QuotedProgramCommand(c.commandLine, [&](const AnsiText& p) { return c.files.count(p) > 0; });
  EXPECT_EQ(got, c.expected);
}

// "软件" as the program's folder: its bytes hold no blank.
INSTANTIATE_TEST_SUITE_P(
    Cases, QuotedProgramCommandTest,
    ::testing::Values(
        Case{"PathWithBlanksNeverStartsItsFirstWords", "C:\\Program Files\\App\\app.exe",
             {"C:\\Program.exe", "C:\\Program Files\\App\\app.exe"}, "\"C:\\Program Files\\App\\app.exe\""},
        Case{"ArgumentsStayOutsideTheQuotes", "C:\\Program Files\\App\\app.exe /silent now",
             {"C:\\Program Files\\App\\app.exe"}, "\"C:\\Program Files\\App\\app.exe\" /silent now"},
        Case{"LongestExistingFileWins", "C:\\My App\\run.exe x.exe",
             {"C:\\My.exe", "C:\\My App\\run.exe", "C:\\My App\\run.exe x.exe"}, "\"C:\\My App\\run.exe x.exe\""},
        Case{"ExeIsImpliedForTheWholeLine", "C:\\Program Files\\App\\app", {"C:\\Program Files\\App\\app.exe"},
             "\"C:\\Program Files\\App\\app\""},
        Case{"ExeIsNeverImpliedBeforeABlank", "C:\\Program Files\\App\\app.exe",
             {"C:\\Program.exe", "C:\\Program Files\\App.exe"}, "\"C:\\Program Files\\App\\app.exe\""},
        Case{"NothingFoundIsQuotedWholeSoNothingStarts", "C:\\Program Files\\App\\", {"C:\\Program.exe"},
             "\"C:\\Program Files\\App\\\""},
        Case{"AlreadyQuotedIsLeftAlone", "\"C:\\Program Files\\App\\app.exe\" x", {}, "\"C:\\Program Files\\App\\app.exe\" x"},
        Case{"ChineseFolder", "C:\\\xC8\xED\xBC\xFE\\a b.exe", {"C:\\\xC8\xED\xBC\xFE\\a b.exe"},
             "\"C:\\\xC8\xED\xBC\xFE\\a b.exe\""},
        Case{"EmptyStaysEmpty", "", {}, ""}),
    [](const ::testing::TestParamInfo<Case>& info) { return std::string(info.param.name); });

TEST(SplitProgramCommandTest, NamesWhatAReaderTakesForTheProgramWhenNothingStarts) {
  const auto none = [](const AnsiText&) { return false; };
  const ProgramCommand missing = SplitProgramCommand("App\\My App.exe --open doc.exe", none);
  EXPECT_FALSE(missing.found);
  // The blank inside "My App.exe" does not end the name, and the later "doc.exe" does not stretch
  // it.
  EXPECT_EQ(missing.program, "App\\My App.exe");
  // The arguments keep their leading blank, so program and arguments joined give the line back.
  EXPECT_EQ(missing.arguments, " --open doc.exe");
  // With no ".exe" anywhere, the whole line counts as the program, "--x" included.
  EXPECT_EQ(SplitProgramCommand("App\\tool --x", none).program, "App\\tool --x");
  const ProgramCommand found =
      SplitProgramCommand("App\\My App.exe --open doc.exe", [](const AnsiText& p) { return p == "App\\My App.exe"; });
  EXPECT_TRUE(found.found);
  EXPECT_EQ(found.arguments, " --open doc.exe");
}

}  // namespace
}  // namespace sfx::host
