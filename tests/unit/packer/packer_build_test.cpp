// The packer's build, verify and info commands on real files.
#include <gtest/gtest.h>
#include <minizip/unzip.h>

#include <map>
#include <variant>

#include "package/overlay_locator.h"
#include "package/package_fields.h"
#include "package/package_loader.h"
#include "package/package_tags.h"
#include "package_check.h"
#include "packer_test_support.h"
#include "sfxkit/integrity_salt.h"
#include "support/case_name.h"
#include "support/minimal_pe.h"
#include "text/codepage.h"

namespace sfx::packer::test {
namespace {

package::PackageSettings LoadBlock(const std::string& file, std::string* keep) {
  *keep = file;
  // The search runs over the caller's string, not the parameter, so anything in the settings that
  // points into the block stays valid for as long as the caller keeps that string.
  const auto package = package::FindPackage(*keep);
  EXPECT_TRUE(package);
  // gtest's ASSERT macros need a function returning void, so a failed check here goes on with an
  // empty view, and later with default settings, rather than stopping the test.
  auto loaded = package::LoadPackage(package.value_or(ByteView{}), "setup.exe");
  EXPECT_TRUE(std::holds_alternative<package::PackageSettings>(loaded));
  return std::holds_alternative<package::PackageSettings>(loaded) ? std::get<package::PackageSettings>(loaded)
                                                                  : package::PackageSettings{};
}

// The archive's bytes in a block file, where its loaded range says.
std::string ArchiveBytes(const std::string& file) {
  std::string keep;
  // The range counts from the start of the package, not of the file, so it has to be cut from what
  // FindPackage returns. Cutting it from the whole file would give shifted bytes.
  const package::ImageRange archive = LoadBlock(file, &keep).archive;
  return std::string(package::Slice(package::FindPackage(keep).value_or(ByteView{}), archive));
}

TEST_F(PackerTest, UtfTextsArriveAsCodePage936WithWindowsLineBreaks) {
  // The 18 bytes shrink to 12: the byte order mark goes, each three-byte character becomes two
  // bytes, the bare LF gains a CR, and the CRLF already there must not become CR CR LF.
  Write("licence.txt", "\xEF\xBB\xBF\xE7\xAC\xAC\xE4\xB8\x80\n\xE7\xAC\xAC\xE4\xBA\x8C\r\n");  // BOM 第一 LF 第二 CRLF
  // The shortcut target and the program to run both name a file the archive holds, since the build
  // refuses a target it cannot find there unless --program-elsewhere is given.
  const auto o = Build({"--name", "\xE6\xB5\x8B\xE8\xAF\x95", "--licence", Path("licence.txt"), "--kill", "a.exe,b.exe",
                        "--shortcut", "App\\a.txt||desc", "--run", "App\\a.txt", "--error-page", "https://example.invalid/"});
  ASSERT_EQ(o.code, 0) << o.err;
  std::string file;
  const auto s = LoadBlock(Read("block.bin"), &file);
  EXPECT_EQ(s.softwareName, "\xB2\xE2\xCA\xD4");                            // 测试
  EXPECT_EQ(s.licenceText, "\xB5\xDA\xD2\xBB\r\n\xB5\xDA\xB6\xFE\r\n");  // 第一 第二
  EXPECT_EQ(s.processesToEnd, "a.exe,b.exe");
  EXPECT_EQ(s.shortcutSpec, "App\\a.txt||desc");
  EXPECT_EQ(s.runAfterInstall, "App\\a.txt");
  // A ZIP handed in is carried byte for byte, not packed again.
  EXPECT_EQ(ArchiveBytes(file), Read("app.zip"));
}

// The package's fields are build options and project-file keys as the
// field table names them: each key lands in its own field, and
// `build --help` shows each under its name, with what it holds and what the
// installer shows without it.
TEST_F(PackerTest, EveryPackageFieldIsAKeyAndAnOptionAsTheFieldTableNamesIt) {
  // Texts the installer checks need their own form; any text does for the rest.
  const std::map<std::string_view, std::string> kTexts = {
      {"run", "App\\a.txt"}, {"shortcut", "App\\a.txt|A|B"}, {"kill", "a.exe"}, {"error-page", "https://example.invalid/"}};
  // The bare LF is deliberate: a text file's field is expected to come back with CRLF, while a
  // picture's bytes must arrive unchanged.
  Write("text.txt", "from a file\n");
  Write("picture.bin", "not a picture");
  // The picture fields get bytes that are no picture, which the build refuses unless
  // unshowable-pictures is set. The bare file names are found beside the project file.
  std::string project = "zip = 'app.zip'\nblock-out = 'block.bin'\nunshowable-pictures = true\n";
  std::map<std::string_view, std::string> stored;
  // Each turn writes a field's project line and notes the value expected in the package, so a
  // field added to the table is tested without a change here, unless the installer checks its
  // text; then it needs an entry in kTexts.
  for (const package::PackageField& f : package::kFields) {
    const std::string_view key = f.option.name;
    switch (f.option.source) {
      case package::FieldSource::kText: {
        const auto text = kTexts.find(key);
        stored[key] = text != kTexts.end() ? text->second : "text of " + std::string(key);
        // Single quotes make a TOML literal string, in which the backslash of App\a.txt stands for
        // itself. In double quotes it would start an escape.
        project += std::string(key) + " = '" + stored[key] + "'\n";
        break;
      }
      case package::FieldSource::kTextFile:
        stored[key] = "from a file\r\n";
        project += std::string(key) + " = 'text.txt'\n";
        break;
      case package::FieldSource::kFile:
        stored[key] = "not a picture";
        project += std::string(key) + " = 'picture.bin'\n";
        break;
    }
  }
  Write("sfxkit.toml", project);
  const auto o = Sfxkit({"build", Path("sfxkit.toml")});
  ASSERT_EQ(o.code, 0) << o.err << project;
  std::string keep;
  const auto s = LoadBlock(Read("block.bin"), &keep);
  // The member pointer in the table row picks the field to compare. Nearly every text contains its
  // own key, so two keys landing in each other's fields would show up here.
  for (const package::PackageField& f : package::kFields) EXPECT_EQ(s.*f.member, stored[f.option.name]) << f.key;

  const auto help = Sfxkit({"build", "--help"});
  ASSERT_EQ(help.code, 0);
  for (const package::PackageField& f : package::kFields) {
    // The blank at the end makes the placeholder match as a whole word, not as the start of a
    // longer one.
    const std::string option = "--" + std::string(f.option.name) + " " + std::string(f.option.placeholder) + " ";
    const std::size_t at = help.out.find(option);
    ASSERT_NE(at, std::string::npos) << option << help.out;
    const std::string line = help.out.substr(at, help.out.find("\n", at) - at);
    EXPECT_NE(line.find(f.option.help), std::string::npos) << line;
    if (!f.fallback.empty()) {
      // The table holds its fallback texts in code page 936 while the help is printed in UTF-8, so
      // the expected text is converted first.
      EXPECT_NE(line.find("(default " + text::Cp936ToUtf8Lossy(f.fallback) + ")"), std::string::npos) << line;
    }
  }
}

// Three stubs are tried in turn: one without the full salt, a proper one, and the installer built
// from the proper one. The last step reuses that output, so the order matters.
TEST_F(PackerTest, InstallerIsTheStubFollowedByTheBlock) {
  // A stand-in stub: a PE image whose only section (16 bytes at 0x200)
  // ends the file.
  std::string stub = sfx::testing::MinimalPe({{0x10, 0x200}}, 0x200);
  // Only the first 16 bytes of the salt fit the section, so a search for the whole salt finds
  // nothing and the build refuses the stub.
  stub += std::string(kIntegritySalt).substr(0, 16);  // the section's bytes
  Write("nosalt.exe", stub);
  auto o = Build({"--name", "App", "--stub", Path("nosalt.exe"), "-o", Path("setup.exe")});
  EXPECT_EQ(o.code, 2);
  EXPECT_NE(o.err.find("another SFXKIT_INTEGRITY_SALT"), std::string::npos) << o.err;
  // A real stub carries the salt it hashes with among its bytes.
  stub = sfx::testing::MinimalPe({{0x60, 0x200}}, 0x200);
  // Salt and zeros together fill exactly 0x60 bytes, so the file ends at 0x260, where the section
  // ends; a byte more would count as data after the sections. The salt must not be longer than
  // 0x60 bytes, or the unsigned subtraction wraps around.
  stub += std::string(kIntegritySalt) + std::string(0x60 - kIntegritySalt.size(), '\0');
  Write("stub.exe", stub);
  // The output's folder is made.
  o = Build({"--name", "App", "--stub", Path("stub.exe"), "-o", Path("dist/new/setup.exe")});
  ASSERT_EQ(o.code, 0) << o.err;
  const std::string installer = Read("dist/new/setup.exe");
  EXPECT_EQ(installer.substr(0, stub.size()), stub);
  // The same run writes the block on its own as well, so the installer's tail can be compared with
  // it directly.
  EXPECT_EQ(installer.substr(stub.size()), Read("block.bin"));
#if !defined(_WIN32)  // Windows keeps no such permission
  EXPECT_EQ(fs::status(Path("dist/new/setup.exe")).permissions() & fs::perms::owner_exec, fs::perms::owner_exec);
#endif
  EXPECT_EQ(Sfxkit({"verify", Path("dist/new/setup.exe")}).code, 0);

  // A stub that already carries bytes after its sections is refused.
  Write("used.exe", installer);
  // The finished installer has its block after offset 0x260, which is what makes it unfit as a
  // stub. The refusal must leave no output file behind.
  o = Build({"--name", "App", "--stub", Path("used.exe"), "-o", Path("again.exe")});
  EXPECT_EQ(o.code, 2);
  EXPECT_NE(o.err.find("already carries"), std::string::npos) << o.err;
  EXPECT_FALSE(fs::exists(Path("again.exe")));
}

TEST_F(PackerTest, VerifyTellsDamagedFromMissing) {
  ASSERT_EQ(Build({"--name", "App"}).code, 0);
  std::string block = Read("block.bin");
  // One byte of the entry's name changes and no length does, so the block still has its old shape
  // and only a check of its contents can notice.
  block[block.find("App/a.txt")] = 'B';
  Write("damaged.bin", block);
  auto o = Sfxkit({"verify", Path("block.bin")});
  EXPECT_EQ(o.code, 0);
  EXPECT_EQ(o.out.rfind("ok: ", 0), 0u) << o.out;
  o = Sfxkit({"verify", Path("damaged.bin")});
  // Exit code 1 means the file was read and the installer would refuse it; 2 means it could not be
  // read at all. Scripts can tell the two apart by the code alone.
  EXPECT_EQ(o.code, 1);
  EXPECT_NE(o.out.find("refused: the installer would show this message box"), std::string::npos) << o.out;
  o = Sfxkit({"verify", Path("missing.bin")});
  EXPECT_EQ(o.code, 2);
  // The system's own reason follows the path: "No such file or directory" on
  // Linux, "File not found" on Windows.
  EXPECT_NE(o.err.find("cannot open '" + Path("missing.bin") + "': "), std::string::npos) << o.err;
#if defined(_WIN32)
  EXPECT_NE(o.err.find("File not found"), std::string::npos) << o.err;
#else
  EXPECT_NE(o.err.find("No such file"), std::string::npos) << o.err;
#endif
}

// One refused build: the arguments after "build", with a leading '@' marking a path in the test's
// folder.
struct RefusalCase {
  const char* what;
  Args args;
  const char* message;  // part of what stderr must say
};

// gtest finds this by argument-dependent lookup and prints the case's description in a failure
// instead of the bytes of the struct.
void PrintTo(const RefusalCase& c, std::ostream* os) { *os << c.what; }

class PackerRefusalTest : public PackerTest, public ::testing::WithParamInterface<RefusalCase> {};

// Every case gets all the input files, though it names only one or two of them; the folder belongs
// to the single test, so cases do not disturb each other.
TEST_P(PackerRefusalTest, RefusesWithExitCode2ItsMessageAndWritesNothing) {
  Write("empty.zip", "");
  Write("notzip.zip", std::string(40, 'x'));
  // A stored entry with an empty name, then a proper one: a readable
  // archive whose first entry has no name.
  WriteZip("noname.zip", {{"", "", 0}, {"a.txt", "x"}});
  // The reported place counts characters, not bytes: the emoji follows "line " on the second line,
  // so it is at 2:6 although it takes four bytes itself.
  Write("emoji.txt", "line one\nline \xF0\x9F\x98\x80\n");
  // The length 4 is given because the header bytes contain zeros; without it the string would end
  // before the first byte.
  Write("tagged.ico", std::string("\0\0\1\0", 4) + std::string(package::tags::kCoverStart));
  // App/ has its entry but App/sub/ has none, so the file in it comes before its folder.
  WriteZip("nofolder.zip", {{"App/", ""}, {"App/sub/a.txt", "x"}});
  WriteZip("slip.zip", {{"../evil.txt", "x"}});
  WriteZip("drive.zip", {{"C:/evil.txt", "x"}});
  WriteZip("bzip.zip", {{"a.txt", "x", 0}});
  // Mark the stored entry as compressed with method 12, which writers here
  // do not offer.
  std::string bzip = Read("bzip.zip");
  // A ZIP names the method twice: at offset 8 of the local header, which starts the file here, and
  // at offset 10 of the central directory record, found by its signature. Both are changed so that
  // they agree and the method itself is what gets refused.
  bzip[8] = 12;
  bzip[bzip.find("PK\1\2") + 10] = 12;
  Write("bzip.zip", bzip);
  WriteZip("none.zip", {});
  Args args = GetParam().args;
  // The cases are made before any test has its folder, so their paths can be completed only here.
  // A lone "@" becomes the folder itself, as the case with both --dir and --zip uses it.
  for (auto& a : args)
    if (a.rfind("@", 0) == 0) a = Path(a.substr(1));
  args.insert(args.begin(), "build");
  const auto o = Sfxkit(args);
  EXPECT_EQ(o.code, 2);
  EXPECT_NE(o.err.find(GetParam().message), std::string::npos) << o.err;
  // This check means something only because each case asks for @out.bin; a new case has to do so
  // too.
  EXPECT_FALSE(fs::exists(Path("out.bin")));
}

// Each row differs from a build that would work in the one point it describes, so the message can
// be traced to that point. The last argument makes the test names, which gtest needs to be unique.
INSTANTIATE_TEST_SUITE_P(
    Cases, PackerRefusalTest,
    ::testing::Values(
        RefusalCase{"no name", {"--zip", "@app.zip", "--block-out", "@out.bin"}, "--name NAME is required"},
        RefusalCase{"name with a path character",
                    {"--zip", "@app.zip", "--name", "a:b", "--block-out", "@out.bin"},
                    "the software name 'a:b'"},
        RefusalCase{"empty archive", {"--zip", "@empty.zip", "--name", "A", "--block-out", "@out.bin"}, "empty.zip: "},
        RefusalCase{"not a ZIP",
                    {"--zip", "@notzip.zip", "--name", "A", "--block-out", "@out.bin"},
                    "not a readable ZIP archive"},
        RefusalCase{"first entry without a name",
                    {"--zip", "@noname.zip", "--name", "A", "--block-out", "@out.bin"},
                    "its name is empty"},
        RefusalCase{"character outside code page 936",
                    {"--zip", "@app.zip", "--name", "A", "--licence", "@emoji.txt", "--block-out", "@out.bin"},
                    "emoji.txt:2:6: character '\xF0\x9F\x98\x80' (U+1F600) has no code page 936 form"},
        RefusalCase{"an icon that gives no icon",
                    {"--zip", "@app.zip", "--name", "A", "--icon", "@tagged.ico", "--block-out", "@out.bin"},
                    "tagged.ico: gives the installer no large icon"},
        RefusalCase{"file before its folder entry",
                    {"--zip", "@nofolder.zip", "--name", "A", "--block-out", "@out.bin"},
                    "comes before an entry for its folder 'App/sub/'"},
        RefusalCase{"name climbing out",
                    {"--zip", "@slip.zip", "--name", "A", "--block-out", "@out.bin"},
                    "its name climbs out of the target folder"},
        RefusalCase{"name with a drive",
                    {"--zip", "@drive.zip", "--name", "A", "--block-out", "@out.bin"},
                    "its name climbs out of the target folder"},
        RefusalCase{"unsupported method",
                    {"--zip", "@bzip.zip", "--name", "A", "--block-out", "@out.bin"},
                    "uses compression method 12"},
        RefusalCase{"archive without entries",
                    {"--zip", "@none.zip", "--name", "A", "--block-out", "@out.bin"},
                    "the archive has no entries"},
        RefusalCase{"both a folder and a ZIP",
                    {"--zip", "@app.zip", "--dir", "@", "--name", "A", "--block-out", "@out.bin"},
                    "either --dir FOLDER or --zip FILE.zip"},
        RefusalCase{"unknown option",
                    {"--zip", "@app.zip", "--name", "A", "--bogus", "--block-out", "@out.bin"},
                    "build: unknown option '--bogus'"},
        RefusalCase{"bad architecture",
                    {"--zip", "@app.zip", "--name", "A", "--arch", "arm", "--block-out", "@out.bin"},
                    "--arch: must be x86|x64, not 'arm'"},
        RefusalCase{"a level that is no number",
                    {"--zip", "@app.zip", "--name", "A", "--level", "abc", "--block-out", "@out.bin"},
                    "--level: Value abc not in range 0 to 9"},
        RefusalCase{"a level out of range",
                    {"--zip", "@app.zip", "--name", "A", "--level", "10", "--block-out", "@out.bin"},
                    "--level: Value 10 not in range 0 to 9"},
        RefusalCase{"a run program missing from the archive",
                    {"--zip", "@app.zip", "--name", "A", "--run", "App\\b.exe", "--block-out", "@out.bin"},
                    "the program to run (--run) 'App\\b.exe' is not a file of the archive"},
        RefusalCase{"a shortcut target missing from the archive",
                    {"--zip", "@app.zip", "--name", "A", "--shortcut", "App\\b.exe|B", "--block-out", "@out.bin"},
                    "the shortcut target (--shortcut) 'App\\b.exe' is not a file of the archive"}),
    sfx::testing::CaseWhat());

TEST_F(PackerTest, FolderBecomesAnArchiveWithFoldersFirstAndCodePage936Names) {
  Write("in/App/\xE6\x95\xB0\xE6\x8D\xAE/b.txt", "bee");  // App/数据/b.txt
  Write("in/App/a.txt", "ay");
  Write("in/App/debug.pdb", "symbols");
  Write("in/logs/today.log", "log");
  Write("in/.git/HEAD", "ref: refs/heads/main");
  // The pattern without a folder reaches App/debug.pdb one level down, and "logs" drops the folder
  // together with its content. The .git folder is left out without being asked for.
  const auto o = Sfxkit({"build", "--dir", Path("in"), "--name", "App", "--exclude", "*.pdb", "--exclude", "logs",
                         "--block-out", Path("block.bin")});
  ASSERT_EQ(o.code, 0) << o.err;
  // The archive is cut out into a file of its own so that minizip, a reader independent of the
  // packer, can open it by path.
  Write("out.zip", ArchiveBytes(Read("block.bin")));
  unzFile zip = unzOpen64(Path("out.zip").c_str());
  ASSERT_NE(zip, nullptr);
  std::vector<std::string> names;
  // minizip walks the entries in the order of the central directory, so the list shows their order
  // as well as their names.
  for (int rc = unzGoToFirstFile(zip); rc == UNZ_OK; rc = unzGoToNextFile(zip)) {
    char name[300];
    unz_file_info64 info{};
    unzGetCurrentFileInfo64(zip, &info, name, sizeof name, nullptr, 0, nullptr, 0);
    names.emplace_back(name);
    // The upper 16 bits of the external attributes hold the Unix mode. The shift binds tighter
    // than the &, so 0200 is tested against the mode.
    EXPECT_EQ(info.external_fa >> 16 & 0200, 0200u) << name;  // owner may write: not read-only
  }
  unzClose(zip);
  // Each folder comes before what lies in it, the order the build also demands of a ZIP given to
  // it. The name 数据 is stored as the four bytes CA FD BE DD.
  EXPECT_EQ(names, (std::vector<std::string>{"App/", "App/a.txt", "App/\xCA\xFD\xBE\xDD/", "App/\xCA\xFD\xBE\xDD/b.txt"}));
  // An empty folder has nothing to install.
  fs::create_directories(dir_ / "empty");
  const auto empty = Sfxkit({"build", "--dir", Path("empty"), "--name", "App", "--block-out", Path("e.bin")});
  EXPECT_EQ(empty.code, 2);
  EXPECT_NE(empty.err.find("nothing to install"), std::string::npos) << empty.err;
}

}  // namespace
}  // namespace sfx::packer::test

namespace sfx::packer::test {
namespace {

// The limit itself, 4294967295 bytes, still fits and gives an empty text. The second size is 5 <<
// 20 bytes, exactly 5 MiB, above it; it needs 64-bit constants because the sum no longer fits in
// 32 bits.
TEST(PackageSizeCheckTest, TheBlocksLengthFieldIsTheLimitAndTheRefusalSaysByHowMuch) {
  EXPECT_EQ(CheckPackageSize(0xFFFFFFFFu), "");
  const std::string refusal = CheckPackageSize(0xFFFFFFFFull + (5ull << 20));
  EXPECT_NE(refusal.find("4294967295 bytes"), std::string::npos) << refusal;
  EXPECT_NE(refusal.find("5 MiB too large"), std::string::npos) << refusal;
}

}  // namespace
}  // namespace sfx::packer::test

namespace sfx::packer::test {
namespace {

// --solid (or `solid = true`): the package carries a solid section and no
// archive, `extract` gives back the folder, and a ZIP given is refused
// because it would not shrink further.
TEST_F(PackerTest, SolidPackagesCarryOneStreamAndGiveTheFolderBack) {
  std::string words;
  // The lines repeat after 977 of them, about 20 KB, so the text holds some fifteen copies of the
  // same stretch. That is why less than a quarter of its size can be expected below.
  for (int i = 0; words.size() < 300000; ++i) words += "line " + std::to_string(i % 977) + " of the text\n";
  Write("tree/App/words.txt", words);
  Write("tree/App/sub/small.txt", "small");
  Write("solid.toml", "name = \"App\"\ndir = \"tree\"\nsolid = true\n");
  // Option and project key must lead to the same package, so both go through the same checks.
  for (const Args& how : {Args{"build", "--dir", Path("tree"), "--name", "App", "--solid"},
                          Args{"build", Path("solid.toml")}}) {
    Args args = how;
    for (const char* a : {"--block-out", "", "--program-elsewhere"}) args.push_back(a);
    // The empty argument only holds the place of the value for --block-out, second from the end;
    // Path makes a string at run time, which the list of literals cannot hold.
    args[args.size() - 2] = Path("block.bin");
    const auto o = Sfxkit(args);
    ASSERT_EQ(o.code, 0) << o.err;
    const std::string block = Read("block.bin");
    // LoadPackage takes the package itself, which starts after the first 8 bytes of the block.
    const auto loaded = package::LoadPackage(ByteView(block).substr(8), "check");
    ASSERT_TRUE(std::holds_alternative<package::PackageSettings>(loaded));
    const auto& s = std::get<package::PackageSettings>(loaded);
    EXPECT_TRUE(s.archive.empty());
    EXPECT_GT(s.solidArchive.size, 0u);
    EXPECT_LT(s.solidArchive.size, words.size() / 4);
    // Without this the second round could pass on files the first one extracted.
    fs::remove_all(Path("out"));
    ASSERT_EQ(Sfxkit({"extract", Path("block.bin"), "-d", Path("out")}).code, 0);
    EXPECT_EQ(Read("out/App/words.txt"), words);
    EXPECT_EQ(Read("out/App/sub/small.txt"), "small");
  }
  // Build hands over app.zip, so --solid meets a ZIP instead of a folder and is refused.
  const auto zipped = Build({"--name", "App", "--solid"});
  EXPECT_EQ(zipped.code, 2);
  EXPECT_NE(zipped.err.find("--solid takes the software from --dir"), std::string::npos) << zipped.err;
}

}  // namespace
}  // namespace sfx::packer::test
