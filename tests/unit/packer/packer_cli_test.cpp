// The command line itself: one parser for every command, its refusals,
// exit codes, JSON output, the project file and `sfxkit init`.
#include <gtest/gtest.h>

#include "support/case_name.h"

#include <nlohmann/json.hpp>

#include "packer_test_support.h"

namespace sfx::packer::test {
namespace {

// One refused command line. args goes to Sfxkit as it stands, without a program name in front.
// message is a piece of stderr and not the whole of it, so a case quotes just the words that
// matter, as "--background" does for a value with too few numbers.
struct UsageCase {
  const char* what;
  Args args;
  const char* message;
};

// GoogleTest finds this by argument-dependent lookup and prints the case's words instead of the
// struct's raw bytes, so it has to stay in the same namespace as UsageCase.
void PrintTo(const UsageCase& c, std::ostream* os) { *os << c.what; }

class UsageRefusal : public ::testing::TestWithParam<UsageCase> {};

TEST_P(UsageRefusal, ExitsWith2AndSaysWhatIsWrong) {
  // There is no test folder here: a.exe, c.bmp and the other files named in the cases are not
  // created by this test. Each refusal therefore has to come from the command line itself, with
  // exit code 2, and not from a failed read.
  const auto o = Sfxkit(GetParam().args);
  EXPECT_EQ(o.code, 2);
  EXPECT_NE(o.err.find(GetParam().message), std::string::npos) << o.err;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, UsageRefusal,
    ::testing::Values(
        UsageCase{"no command", {}, "give a command"},
        UsageCase{"a mistyped command", {"bulid"}, "unknown command 'bulid'; did you mean 'build'?"},
        UsageCase{"a mistyped option", {"build", "--licnce", "x"}, "unknown option '--licnce'; did you mean '--licence'?"},
        UsageCase{"an unknown option far from every name", {"list", "--zzzzzzzz", "f"}, "unknown option '--zzzzzzzz' (see"},
        UsageCase{"extract without a folder", {"extract", "a.exe"}, "--dir is required"},
        UsageCase{"list with two files", {"list", "a", "b"}, "unexpected argument"},
        UsageCase{"a background out of range", {"preview", "--cover", "c.bmp", "-o", "x.png", "--background", "1,2,300"},
                  "not in range 0 to 255"},
        UsageCase{"a background with two numbers", {"preview", "--cover", "c.bmp", "-o", "x.png", "--background", "1,2"},
                  "--background"}),
    sfx::testing::CaseWhat());

TEST(PackerHelp, ListsTheExitCodesAndEveryCommand) {
  // Asking for help is a success and goes to stdout, while the usage refusals above exit with 2
  // and write to stderr.
  const auto top = Sfxkit({"--help"});
  EXPECT_EQ(top.code, 0);
  for (const char* word : {"build", "init", "verify", "info", "list", "extract", "preview", "3  I/O failure"})
    EXPECT_NE(top.out.find(word), std::string::npos) << word;
  // The list gives each command's one line; its paragraph heads its own help.
  EXPECT_NE(top.out.find("make an installer (or a bare package block)"), std::string::npos) << top.out;
  // The absence matters as much as the presence: the same paragraph is required in the build
  // command's own help below, so the two texts cannot be swapped or merged unnoticed.
  EXPECT_EQ(top.out.find("Makes an installer from a folder"), std::string::npos) << top.out;
  const auto build = Sfxkit({"build", "--help"});
  EXPECT_EQ(build.code, 0);
  for (const char* word : {"Makes an installer from a folder", "--exclude", "--text-encoding", "--program-elsewhere",
                           "1  the installer is damaged"})
    EXPECT_NE(build.out.find(word), std::string::npos) << word;
}

TEST(PackerVersion, NamesTheVersionBothStubsAndTheSaltFingerprint) {
  const auto o = Sfxkit({"--version"});
  EXPECT_EQ(o.code, 0);
  // The macro is joined to the literal before it by the preprocessor's string concatenation, so
  // the build has to define it as a quoted string.
  EXPECT_NE(o.out.find("sfxkit " SFXKIT_TEST_VERSION), std::string::npos) << o.out;
  // Just the label is checked, not what follows it, since a packer can be built without an
  // embedded stub.
  EXPECT_NE(o.out.find("stub x86: "), std::string::npos) << o.out;
  EXPECT_NE(o.out.find("stub x64: "), std::string::npos) << o.out;
  EXPECT_NE(o.out.find("integrity salt fingerprint: "), std::string::npos) << o.out;
}

TEST_F(PackerTest, JsonOutputsCarryASchemaAndParse) {
  // Build packs the fixture's app.zip into block.bin, which the info and verify calls below read.
  // The name is given as UTF-8 byte escapes, so the test does not depend on the encoding the
  // compiler assumes for this source.
  ASSERT_EQ(Build({"--name", "\xE6\xB5\x8B\xE8\xAF\x95"}).code, 0);  // 测试
  const auto info = Sfxkit({"info", "--json", Path("block.bin")});
  // An assertion and not an expectation, because parse throws on text that is not JSON and would
  // hide the stderr that explains the failure.
  ASSERT_EQ(info.code, 0) << info.err;
  const auto i = nlohmann::json::parse(info.out);
  EXPECT_EQ(i["schema"], 1);
  EXPECT_EQ(i["softwareName"], "\xE6\xB5\x8B\xE8\xAF\x95");
  EXPECT_EQ(i["integrityOk"], true);

  const auto verify = Sfxkit({"verify", "--json", Path("block.bin")});
  ASSERT_EQ(verify.code, 0) << verify.err;
  const auto v = nlohmann::json::parse(verify.out);
  EXPECT_EQ(v["schema"], 1);
  EXPECT_EQ(v["ok"], true);

  std::string damaged = Read("block.bin");
  // Turns the first App/a.txt into Bpp/a.txt. ZIP entry names stand uncompressed in the block, so
  // find has a match to index. The length stays the same, which leaves the changed byte as the one
  // thing to detect.
  damaged[damaged.find("App/a.txt")] = 'B';
  Write("damaged.bin", damaged);
  const auto refused = Sfxkit({"verify", "--json", Path("damaged.bin")});
  // Damage gives exit code 1, not the 2 of a wrong command line, and stdout still holds a complete
  // JSON report with the reason in refusal.message.
  EXPECT_EQ(refused.code, 1);
  const auto r = nlohmann::json::parse(refused.out);
  EXPECT_EQ(r["ok"], false);
  EXPECT_FALSE(r["refusal"]["message"].get<std::string>().empty());

#if !defined(_WIN32)
  // A Linux file name may be any bytes (a Windows one is always Unicode);
  // the JSON stays valid.
  fs::copy_file(Path("block.bin"), Path("odd-\xFF.bin"));
  const auto odd = Sfxkit({"info", "--json", Path("odd-\xFF.bin")});
  ASSERT_EQ(odd.code, 0) << odd.err;
  // 0xFF can occur nowhere in UTF-8, so it has to come out as U+FFFD, the bytes EF BF BD. The
  // parser rejects malformed UTF-8, so a raw 0xFF in the output would already fail in parse.
  EXPECT_NE(nlohmann::json::parse(odd.out)["file"].get<std::string>().find("odd-\xEF\xBF\xBD.bin"), std::string::npos);
#endif

  const auto list = Sfxkit({"list", "--json", Path("app.zip")});
  ASSERT_EQ(list.code, 0) << list.err;
  const auto l = nlohmann::json::parse(list.out);
  EXPECT_EQ(l["schema"], 1);
  // Stops here on a wrong count: l is const, and indexing a const JSON array past its end is
  // undefined instead of yielding null.
  ASSERT_EQ(l["entries"].size(), 2u);
  EXPECT_EQ(l["entries"][0]["name"], "App/");
  EXPECT_EQ(l["entries"][0]["folder"], true);
  EXPECT_EQ(l["entries"][1]["name"], "App/a.txt");
  // The 5 bytes are "hello", the content the extract test below reads back.
  EXPECT_EQ(l["entries"][1]["size"], 5);
}

TEST_F(PackerTest, AnOutputThatCannotBeWrittenIsAnIoFailure) {
  // A file stands where the output's folder should be.
  const auto o = Sfxkit({"build", "--zip", Path("app.zip"), "--name", "App", "--block-out", Path("app.zip/block.bin")});
  // 3 is the I/O failure of the help text. The arguments are well formed, so 2 would be wrong. The
  // message has to name app.zip, the file standing in the way, and not the block.bin that was
  // asked for.
  EXPECT_EQ(o.code, 3);
  EXPECT_NE(o.err.find("app.zip: cannot be created"), std::string::npos) << o.err;
}

TEST_F(PackerTest, ExtractToAPipePrintsOnlyItsResult) {
  const auto o = Sfxkit({"extract", Path("app.zip"), "-d", Path("out")});
  EXPECT_EQ(o.code, 0) << o.err;
  // Both streams are compared whole and not searched, so a single progress line or note in either
  // one fails the test.
  EXPECT_EQ(o.out, "result: 1\n");
  EXPECT_EQ(o.err, "");
  EXPECT_EQ(Read("out/App/a.txt"), "hello");
}

TEST_F(PackerTest, QuietBuildPrintsNothing) {
  const auto o = Build({"--name", "App", "--quiet"});
  EXPECT_EQ(o.code, 0) << o.err;
  EXPECT_EQ(o.out, "");
  // The counterpart without --quiet shows that the empty stdout above comes from the option and
  // not from a build that has nothing to print.
  const auto loud = Build({"--name", "App"});
  EXPECT_NE(loud.out, "");
}

TEST_F(PackerTest, ProjectFileHoldsTheOptionsWithPathsRelativeToItself) {
  Write("proj/payload/App/a.txt", "from the folder");
  Write("proj/licence.txt", "licence\n");
  Write("proj/sfxkit.toml",
        "dir = \"payload\"\n"
        "name = \"FromFile\"\n"
        "licence = \"licence.txt\"\n"
        "block-out = \"dist/block.bin\"\n"
        "level = 9\n"
        "exclude = [\"*.tmp\"]\n"
        "shortcut = 'App\\a.txt'\n");
  // Gives the exclude pattern something to leave out. Without this file the last check of the test
  // would pass even if exclude were ignored.
  Write("proj/payload/App/junk.tmp", "x");
  // Run from elsewhere: the paths still mean the project's files.
  auto o = Sfxkit({"build", Path("proj/sfxkit.toml"), "--name", "FromCommandLine"});
  ASSERT_EQ(o.code, 0) << o.err;
  // The project says dist/block.bin, so the block belongs in proj/dist, a folder the build has to
  // create, and not in a dist below the current folder.
  const std::string block = Read("proj/dist/block.bin");
  EXPECT_NE(block.find("FromCommandLine"), std::string::npos);
  EXPECT_EQ(block.find("FromFile"), std::string::npos);
  // The licence file ends its line with LF alone; the packer stores CR LF.
  EXPECT_NE(block.find("licence\r\n"), std::string::npos);
  // Searching the raw block is enough even at level 9, because compression applies to the contents
  // of ZIP entries and not to their names.
  EXPECT_EQ(block.find("junk.tmp"), std::string::npos);
}

// Every path the packer takes may be Chinese, on Windows too, where a path
// given as narrow text would be read in the ANSI code page.
TEST_F(PackerTest, ChineseFoldersAndFilesWorkAsInputsOutputsAndProjectFiles) {
  const std::string project = "\xE9\xA1\xB9\xE7\x9B\xAE";            // 项目
  const std::string payload = project + "/\xE8\xBD\xAF\xE4\xBB\xB6";  // 项目/软件
  // One file to keep and one that the project's *.pdb pattern has to leave out, both with Chinese
  // names.
  Write(payload + "/\xE8\xAF\xB4\xE6\x98\x8E.txt", "readme");      // 说明.txt
  Write(payload + "/\xE8\xB0\x83\xE8\xAF\x95.pdb", "symbols");     // 调试.pdb
  Write(project + "/\xE8\xAE\xB8\xE5\x8F\xAF.txt", "\xE8\xAE\xB8\xE5\x8F\xAF\n");  // 许可.txt
  Write(project + "/sfxkit.toml",
        "dir = \"\xE8\xBD\xAF\xE4\xBB\xB6\"\n"
        "name = \"\xE6\xBC\x94\xE7\xA4\xBA\"\n"
        "licence = \"\xE8\xAE\xB8\xE5\x8F\xAF.txt\"\n"
        "exclude = [\"*.pdb\"]\n");
  const std::string output = Path(project + "/\xE8\xBE\x93\xE5\x87\xBA/\xE5\xAE\x89\xE8\xA3\x85.bin");  // 输出/安装.bin
  // The project names no output, so the command line adds one, in a folder that does not exist
  // yet.
  auto o = Sfxkit({"build", Path(project + "/sfxkit.toml"), "--block-out", output});
  ASSERT_EQ(o.code, 0) << o.err;
  // list reads a bare package block as well as a ZIP, and prints its names in UTF-8.
  o = Sfxkit({"list", output});
  ASSERT_EQ(o.code, 0) << o.err;
  EXPECT_NE(o.out.find("\xE8\xAF\xB4\xE6\x98\x8E.txt"), std::string::npos) << o.out;
  EXPECT_EQ(o.out.find(".pdb"), std::string::npos) << o.out;
  const std::string target = Path("\xE8\xA7\xA3\xE5\x8E\x8B");  // 解压
  o = Sfxkit({"extract", output, "-d", target});
  ASSERT_EQ(o.code, 0) << o.err;
  // The contents of the payload folder are the root of the package, so the file lands directly in
  // the target, without a folder named after the payload.
  EXPECT_EQ(Read("\xE8\xA7\xA3\xE5\x8E\x8B/\xE8\xAF\xB4\xE6\x98\x8E.txt"), "readme");
  // No temporary file is left beside the output.
  std::size_t files = 0;
  // The path goes through PathFromUtf8 because a path built from a narrow string would use the
  // ANSI code page on Windows. The installer block alone is expected, so the count of regular
  // files has to be 1.
  for (const auto& e : fs::directory_iterator(PathFromUtf8(output).parent_path())) files += e.is_regular_file() ? 1 : 0;
  EXPECT_EQ(files, 1u);
}

TEST_F(PackerTest, ProjectFileProblemsAreAllReportedWithTheirLines) {
  Write("bad.toml",
        "name = \"A\"\n"
        "licence_title = \"typo\"\n"
        "level = 12\n"
        "arch = \"arm\"\n"
        "program-elsewhere = \"yes\"\n");
  const auto o = Sfxkit({"build", Path("bad.toml")});
  EXPECT_EQ(o.code, 2);
  // Lines and columns count from 1. An unknown key is reported where the key starts, a bad value
  // where the value starts: in "level = 12" the 1 is the ninth character, hence 3:9. The four
  // messages come from one run, so a problem does not stop the check of the later lines.
  EXPECT_NE(o.err.find("bad.toml:2:1: unknown key 'licence_title'"), std::string::npos) << o.err;
  EXPECT_NE(o.err.find("bad.toml:3:9: 'level' wants a whole number from 0 to 9"), std::string::npos) << o.err;
  EXPECT_NE(o.err.find("bad.toml:4:8: 'arch' must be x86|x64"), std::string::npos) << o.err;
  EXPECT_NE(o.err.find("bad.toml:5:21: 'program-elsewhere' wants true or false"), std::string::npos) << o.err;

  // The string is never closed, so the file is not TOML at all and no key can be checked. The test
  // asks for the line and leaves the column open.
  Write("broken.toml", "name = \"A\n");
  const auto broken = Sfxkit({"build", Path("broken.toml")});
  EXPECT_EQ(broken.code, 2);
  EXPECT_NE(broken.err.find("broken.toml:1:"), std::string::npos) << broken.err;
}

TEST_F(PackerTest, InitWritesAnExampleThatBuildsAndNeverOverwrites) {
  ASSERT_EQ(Sfxkit({"init", Path("sfxkit.toml")}).code, 0);
  const std::string example = Read("sfxkit.toml");
  // The example written by init is built unedited, so its payload has to stand beside the project
  // file before the build. Two bytes are enough for this .exe, as nothing here runs it.
  Write("payload/\xE6\xBC\x94\xE7\xA4\xBA\xE8\xBD\xAF\xE4\xBB\xB6/\xE6\xBC\x94\xE7\xA4\xBA\xE8\xBD\xAF\xE4\xBB\xB6.exe",
        "MZ");  // 演示软件/演示软件.exe
  const auto o = Sfxkit({"build", Path("sfxkit.toml"), "-o", "", "--block-out", Path("dist/block.bin")});
  EXPECT_EQ(o.code, 0) << o.err;
  EXPECT_TRUE(fs::exists(Path("dist/block.bin")));
  // The file gets content that init would not write, so an overwrite by the second call shows up
  // in the comparison below as well as in the exit code.
  Write("sfxkit.toml", "mine");
  const auto again = Sfxkit({"init", Path("sfxkit.toml")});
  EXPECT_EQ(again.code, 2);
  EXPECT_EQ(Read("sfxkit.toml"), "mine");
}

}  // namespace
}  // namespace sfx::packer::test
