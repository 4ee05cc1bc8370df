// What the packer checks before it packs, and builds that give the same
// bytes from the same sources.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>

#include "packer_test_support.h"
#include "support/case_name.h"
#include "text/shown_text_limits.h"
#include "unit/ui/picture_fixtures.h"

namespace sfx::packer::test {
namespace {

TEST_F(PackerTest, EveryBadCharacterOfEveryTextIsReportedAtOnce) {
  // 😀 and ☃ are not in code page 936; the columns count characters.
  Write("licence.txt", "\xE7\xAC\xAC\xE4\xB8\x80 \xF0\x9F\x98\x80\n\xE2\x98\x83 ok \xF0\x9F\x98\x80\n");
  Write("notice.txt", "fine\nbad \xFF byte\n");
  const auto o = Build({"--name", "A\xE2\x98\x83", "--licence", Path("licence.txt"), "--install-notice", Path("notice.txt")});
  EXPECT_EQ(o.code, 2);
  // One line for each kind of problem in each text: a character that
  // repeats is counted, with its first places.
  for (const std::string expected :
       {"--name:1:2: character '\xE2\x98\x83' (U+2603) has no code page 936 form",
        "licence.txt: 3 characters have no code page 936 form: 1:4 '\xF0\x9F\x98\x80' (U+1F600), 2:1 "
        "'\xE2\x98\x83' (U+2603), 2:6 '\xF0\x9F\x98\x80' (U+1F600)",
        "notice.txt:2:5: byte 0xFF is not UTF-8", "3 problems; nothing was built"})
    EXPECT_NE(o.err.find(expected), std::string::npos) << expected << "\n" << o.err;
}

// Page texts against the installer's display box: a whole text the
// installer would refuse is refused with file, size and limit; one it would
// be slow to take in whole, or with a line it shows broken, is packed with
// a warning; one at a limit is packed without a word. Sizes count
// characters, a Chinese one as one.
TEST_F(PackerTest, PageTextsTheInstallerCannotShowAreRefusedAndSlowOnesWarned) {
  const std::string chinese = "\xE8\xAE\xB8";  // 许, one character, two bytes in code page 936
  // Lines of 60 characters: `characters` is a multiple of 60.
  const auto lines = [](std::size_t characters, const std::string& unit) {
    std::string text;
    const std::string line = [&] {
      std::string l;
      for (int i = 0; i < 60; ++i) l += unit;
      return l + "\n";
    }();
    for (std::size_t n = 0; n < characters; n += 60) text += line;
    return text;
  };
  std::string longest;
  for (std::size_t i = 0; i < text::kMaxShownLineCharacters; ++i) longest += chinese;
  struct Case {
    const char* what;
    std::string text;
    int code;
    const char* message;  // in stderr; nullptr: nothing said about the size
  };
  const Case cases[] = {
      {"a line at the limit", "first\n" + longest + "\n", 0, nullptr},
      {"a line past the limit", "first\n" + longest + "x\n", 0,
       ":2: a line of 1025 characters; the installer shows lines of at most 1024 characters and breaks longer"},
      {"one line of 50000 characters", std::string(50000, 'w'), 0, ":1: a line of 50000 characters"},
      {"a text past the limit", lines(4194360, "a"), 2,
       ": 4194360 characters; the installer shows at most 4194304 in a page"},
      {"a text slow to take in", lines(262200, chinese), 0,
       ": 262200 characters; the installer shows the first page at once, but above 262144"},
      {"an ordinary text", lines(20000, chinese), 0, nullptr},
  };
  for (const auto& c : cases) {
    for (const char* option : {"--licence", "--install-notice"}) {
      Write("text.txt", c.text);
      const auto o = Build({"--name", "A", option, Path("text.txt")});
      EXPECT_EQ(o.code, c.code) << c.what << " " << option << "\n" << o.err;
      if (c.message) {
        EXPECT_NE(o.err.find(Path("text.txt") + c.message), std::string::npos) << c.what << "\n" << o.err;
      } else {
        EXPECT_EQ(o.err.find("characters"), std::string::npos) << c.what << "\n" << o.err;
      }
    }
  }
}

TEST_F(PackerTest, TextFilesInCodePage936OrUtf16AreReadToo) {
  Write("gbk.txt", "\xB5\xDA\xD2\xBB\n");                                   // 第一, code page 936
  Write("utf16.txt", std::string("\xFF\xFE\x2C\x7B\x8C\x4E\x0A\x00", 8));  // BOM 第二 LF, UTF-16LE
  ASSERT_EQ(Build({"--name", "A", "--text-encoding", "gbk", "--licence", Path("gbk.txt"), "--install-notice",
                   Path("utf16.txt")})
                .code,
            0);
  const std::string block = Read("block.bin");
  EXPECT_NE(block.find("\xB5\xDA\xD2\xBB\r\n"), std::string::npos);
  EXPECT_NE(block.find("\xB5\xDA\xB6\xFE\r\n"), std::string::npos);
  // Bytes that are no code page 936 character, with their place.
  Write("bad-gbk.txt", "ok\nx\xB5\x20");
  const auto o = Build({"--name", "A", "--text-encoding", "gbk", "--licence", Path("bad-gbk.txt")});
  EXPECT_EQ(o.code, 2);
  EXPECT_NE(o.err.find("bad-gbk.txt:2:2: byte 0xB5 is not code page 936"), std::string::npos) << o.err;
}

TEST_F(PackerTest, PicturesAreDecodedAsTheInstallerWill) {
  sfx::test::DibFixture small;  // 2 x 2, 24 bits
  small.rows = ByteBuffer(16, '\x40');
  Write("small.bmp", sfx::test::Bmp(small));
  auto o = Build({"--name", "A", "--cover", Path("small.bmp")});
  EXPECT_EQ(o.code, 0) << o.err;
  EXPECT_NE(o.err.find("small.bmp: is 2 x 2, not 94 x 300; the installer shows it unscaled, repeated"),
            std::string::npos)
      << o.err;
  Write("nothing.png", "\x89PNG\r\n\x1a\n and then nothing");
  o = Build({"--name", "A", "--cover", Path("nothing.png")});
  EXPECT_EQ(o.code, 2);
  EXPECT_NE(o.err.find("nothing.png: not a picture the installer can show"), std::string::npos) << o.err;
  // Asked for, it is packed with a warning (to see the installer's fallback).
  o = Build({"--name", "A", "--cover", Path("nothing.png"), "--unshowable-pictures"});
  EXPECT_EQ(o.code, 0) << o.err;
  EXPECT_NE(o.err.find("warning: " + Path("nothing.png") + ": not a picture"), std::string::npos) << o.err;
  sfx::test::DibFixture big;
  big.width = 94, big.height = 300, big.rows = ByteBuffer(94 * 3 * 300 + 2 * 300, '\x10');
  Write("exact.bmp", sfx::test::Bmp(big));
  o = Build({"--name", "A", "--cover", Path("exact.bmp")});
  EXPECT_EQ(o.code, 0) << o.err;
  EXPECT_EQ(o.err.find("94 x 300"), std::string::npos) << o.err;
}

TEST_F(PackerTest, ProgramElsewhereTurnsAMissingTargetIntoAWarning) {
  const auto o = Build({"--name", "A", "--run", "..\\Tools\\t.exe", "--program-elsewhere"});
  EXPECT_EQ(o.code, 0) << o.err;
  EXPECT_NE(o.err.find("warning: the program to run (--run) '..\\Tools\\t.exe' is not a file of the archive"),
            std::string::npos)
      << o.err;
  // Windows names ignore ASCII case and take either separator.
  const auto found = Build({"--name", "A", "--run", "app\\A.TXT"});
  EXPECT_EQ(found.code, 0) << found.err;
  EXPECT_EQ(found.err.find("--run"), std::string::npos) << found.err;
}

// The program after --run and the shortcut target, cut off their arguments
// as the installer cuts them: by the files of the archive.
struct ProgramCase {
  const char* what;
  const char* run;
  const char* shortcut;
  bool elsewhere;
  int code;
  const char* message;  // part of what stderr says; empty: nothing about either
};

void PrintTo(const ProgramCase& c, std::ostream* os) { *os << c.what; }

class ProgramTargetTest : public PackerTest, public ::testing::WithParamInterface<ProgramCase> {};

TEST_P(ProgramTargetTest, IsCheckedAsTheInstallerStartsIt) {
  const ProgramCase& c = GetParam();
  WriteZip("programs.zip", {{"App/", ""}, {"App/app.exe", "MZ"}, {"App/My App.exe", "MZ"}});
  Args args = {"build", "--zip", Path("programs.zip"), "--name", "App", "--block-out", Path("b.bin")};
  if (*c.run) args.insert(args.end(), {"--run", c.run});
  args.insert(args.end(), {"--shortcut", c.shortcut});
  if (c.elsewhere) args.push_back("--program-elsewhere");
  const auto o = Sfxkit(args);
  EXPECT_EQ(o.code, c.code) << o.err;
  if (*c.message)
    EXPECT_NE(o.err.find(c.message), std::string::npos) << o.err;
  else
    EXPECT_EQ(o.err.find("archive"), std::string::npos) << o.err;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ProgramTargetTest,
    ::testing::Values(
        ProgramCase{"a program followed by arguments is found by the path in front of them",
                    "App\\app.exe --flag", "App\\app.exe", false, 0, ""},
        ProgramCase{"a program whose name has a blank is found in front of its arguments",
                    "App\\My App.exe --flag two", "App\\My App.exe|Mine", false, 0, ""},
        ProgramCase{"a whole line without extension finds its exe as the system implies it", "app\\APP",
                    "App\\app.exe", false, 0, ""},
        ProgramCase{"a missing program is named without its arguments", "App\\gone.exe --flag", "App\\app.exe",
                    false, 2,
                    "the program to run (--run) 'App\\gone.exe' is not a file of the archive (its arguments: "
                    "'--flag')"},
        ProgramCase{"a missing program with arguments is a warning when it comes from elsewhere",
                    "App\\gone.exe --flag", "App\\app.exe", true, 0,
                    "warning: the program to run (--run) 'App\\gone.exe' is not a file of the archive"},
        ProgramCase{"exe is never implied in front of a blank", "App\\app --flag", "App\\app.exe", false, 2,
                    "'App\\app --flag' is not a file of the archive"},
        ProgramCase{"a quoted program is refused since the installer puts the folder in front of the quote",
                    "\"App\\My App.exe\" --flag", "App\\app.exe", false, 2, "starts with a quote"},
        ProgramCase{"a quoted program is refused even when it comes from elsewhere", "\"App\\My App.exe\" --flag",
                    "App\\app.exe", true, 2, "starts with a quote"},
        ProgramCase{"a shortcut target with arguments is refused since a shortcut takes none", "",
                    "App\\app.exe --flag|App", false, 2,
                    "a desktop shortcut takes no arguments: the installer points it at the whole field as one path "
                    "('App\\app.exe' is in the archive; leave out '--flag')"},
        ProgramCase{"a missing shortcut target is a warning when it comes from elsewhere", "",
                    "..\\Tools\\t.exe|T", true, 0,
                    "warning: the shortcut target (--shortcut) '..\\Tools\\t.exe' is not a file of the archive"}),
    sfx::testing::CaseWhat());

TEST_F(PackerTest, Utf8NamesWithoutTheirFlagAreRefusedWithTheWayOut) {
  WriteZip("linux.zip", {{"\xE6\x95\xB0\xE6\x8D\xAE/", ""}});  // 数据/ in UTF-8, no flag, as Linux zip writes
  const auto o = Sfxkit({"build", "--zip", Path("linux.zip"), "--name", "A", "--block-out", Path("b.bin")});
  EXPECT_EQ(o.code, 2);
  EXPECT_NE(o.err.find("entry '\xE6\x95\xB0\xE6\x8D\xAE/' has a UTF-8 name but the archive does not say so"),
            std::string::npos)
      << o.err;
  EXPECT_NE(o.err.find("--dir"), std::string::npos) << o.err;
}

class Reproducible : public PackerTest {
 protected:
  void MakeTree(const std::string& root, std::time_t when) {
    for (const auto& [name, data] : std::vector<std::pair<std::string, std::string>>{
             {"App/a.txt", "alpha"}, {"App/sub/b.txt", "beta"}, {"App/c.txt", std::string(5000, 'c')}}) {
      Write(root + "/" + name, data);
    }
    for (const char* p : {"", "/App", "/App/sub", "/App/a.txt", "/App/sub/b.txt", "/App/c.txt"}) {
      std::error_code ec;  // a folder's time cannot be set everywhere; its entry is clamped alike
      fs::last_write_time(PathFromUtf8(Path(root + p)),
                          std::chrono::file_clock::from_sys(std::chrono::sys_seconds(std::chrono::seconds(when))), ec);
    }
  }
  Outcome BuildFrom(const std::string& root, const std::string& out) {
    return Sfxkit({"build", "--dir", Path(root), "--name", "A", "--block-out", Path(out)});
  }
};

TEST_F(Reproducible, SameSourcesGiveTheSameBytes) {
  MakeTree("one", 1'600'000'000);
  ASSERT_EQ(BuildFrom("one", "1.bin").code, 0);
  ASSERT_EQ(BuildFrom("one", "2.bin").code, 0);
  EXPECT_EQ(Read("1.bin"), Read("2.bin"));
}

TEST_F(Reproducible, SourceDateEpochClampsTheTimesOfTwoCheckouts) {
  // Two checkouts of one commit: the same files, written at different times.
  MakeTree("clone1", 1'700'000'000);
  MakeTree("clone2", 1'700'086'400);
  ASSERT_EQ(BuildFrom("clone1", "1.bin").code, 0);
  ASSERT_EQ(BuildFrom("clone2", "2.bin").code, 0);
  EXPECT_NE(Read("1.bin"), Read("2.bin"));
  SetEnvironment("SOURCE_DATE_EPOCH", "1600000000");
  const auto one = BuildFrom("clone1", "1.bin");
  const auto two = BuildFrom("clone2", "2.bin");
  SetEnvironment("SOURCE_DATE_EPOCH", nullptr);
  ASSERT_EQ(one.code, 0) << one.err;
  ASSERT_EQ(two.code, 0) << two.err;
  EXPECT_EQ(Read("1.bin"), Read("2.bin"));
  // Times before the epoch stay as they are.
  MakeTree("old", 1'500'000'000);
  SetEnvironment("SOURCE_DATE_EPOCH", "1600000000");
  ASSERT_EQ(BuildFrom("old", "old.bin").code, 0);
  SetEnvironment("SOURCE_DATE_EPOCH", nullptr);
  const auto list = Sfxkit({"list", Path("old.bin")});
  EXPECT_NE(list.out.find("2017-07-14 02:40:00"), std::string::npos) << list.out;
}

}  // namespace
}  // namespace sfx::packer::test
