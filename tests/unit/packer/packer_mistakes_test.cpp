// A publisher's likely mistakes, each explained once with the way out: a
// table of what was given and what the packer must say.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

#include "package/cover_link_slot.h"
#include "package/package_tags.h"
#include "embedded_stubs.h"
#include "packer_test_support.h"
#include "sfxkit/integrity_salt.h"
#include "stub_facts.h"
#include "support/case_name.h"
#include "support/minimal_pe.h"
#include "unit/ui/picture_fixtures.h"

namespace sfx::packer::test {
namespace {

// 500 lines of "第一行" in code page 936: no UTF-8 at almost every byte.
std::string GbkText() {
  std::string text;
  // Seven bytes a line, 3500 in all. Of the six before the LF just D2 BB happens to form a valid
  // UTF-8 pair, so each line gives the packer several reasons to rule UTF-8 out.
  for (int i = 0; i < 500; ++i) text += "\xB5\xDA\xD2\xBB\xD0\xD0\n";
  return text;
}

// 第一 LF in UTF-16LE, as an editor saves it without its byte-order mark.
std::string Utf16WithoutMark() { return std::string("\x2C\x7B\x00\x4E\x0A\x00", 6); }

// 5000 x 5000, one bit a pixel: a whole, real BMP the installer cannot hold.
std::string HugeBmp() {
  sfx::test::DibFixture huge;
  // 25,000,000 pixels, above the 16,777,216 the refusal quotes, while each side stays below its
  // limit of 32767. The pixel count alone therefore decides the case.
  huge.width = huge.height = 5000;
  huge.bitCount = 1;
  huge.palette = {0x000000, 0xFFFFFF};
  // A BMP row is padded to a multiple of 4 bytes: 5000 bits are 625 bytes, stored as 628. With
  // 5000 rows that makes 3,140,000 bytes. The zero bits pick the first palette entry throughout.
  huge.rows = ByteBuffer(628u * 5000, '\0');
  return sfx::test::Bmp(huge);
}

// One mistake and the reply it must get. The rows of the table fill these fields by position, so a
// new field belongs at the end, with a default, or the existing rows shift. The fields from errors
// on have defaults and can be left out.
struct MistakeCase {
  const char* what;
  // The contents are functions and not strings, called in the test body. That way the packer run
  // of EarlierInstaller and the 3 MB of HugeBmp happen in the cases that use them and not while
  // the table is being built. A name may contain folders, as in payload/App/a.txt.
  std::vector<std::pair<std::string, std::function<std::string()>>> files;  // written before the build
  // After `build --zip app.zip --block-out block.bin`, or a whole command
  // line when it starts with a command; "@NAME" is the path of the test's
  // file NAME.
  std::vector<std::string> args;
  int code;
  // The pieces are looked for independently, so their order in stderr is not checked. An empty
  // list asks for nothing.
  std::vector<std::string> said;  // each somewhere in stderr
  // 0 and -1 differ: 0 demands that there is no error line, -1 skips the count. A 1 is what holds
  // the packer to explaining a mistake once.
  int errors = -1;                // how many "error:" lines; -1: not counted
  // Given as the bytes stored in the block and not as typed: a licence line appears in code page
  // 936 and ends in CR LF. Left empty, nothing is looked for and block.bin is not read.
  std::string packed = {};        // in the block written
  // Guards against a second, misleading explanation, such as a GBK note about a file that was in
  // fact read as UTF-8.
  std::vector<std::string> unsaid = {};  // nowhere in stderr
  // For cases with two texts, where the licence and the install notice each have to arrive in
  // their own right.
  std::string packedToo = {};            // in the block written as well
  std::vector<std::string> zipNames = {};  // app.zip's entries instead of App/a.txt (a name ending in '/' a folder)
  // For commands that look for sfxkit.toml in the current folder, or whose project file is
  // expected there.
  bool inFolder = false;                   // run in the test's folder
};

void PrintTo(const MistakeCase& c, std::ostream* os) { *os << c.what; }

// A file of no bytes. It also serves where the content is irrelevant: writing p.toml/x makes
// p.toml a folder.
const auto kNone = std::function<std::string()>([] { return std::string(); });
// Lets fixed bytes stand in the same list as generators like GbkText. The closure keeps its own
// copy, so it outlives the table's temporaries. Bytes that contain a zero need a std::string with
// an explicit length, as in the big-endian UTF-16 case with its 18, because a plain literal would
// end at the first zero.
std::function<std::string()> Bytes(std::string bytes) {
  return [bytes] { return bytes; };
}

// A bare package block made by the packer: what an earlier output holds.
std::string EarlierInstaller() {
  // This is a free function without the fixture's folder, so it makes its own. The process ID in
  // the name keeps test processes running side by side from sharing it.
  const fs::path dir = fs::temp_directory_path() / ("sfxkit-earlier-" + std::to_string(ProcessId()));
  fs::create_directories(dir / "payload");
  // The stream is a temporary and closes at the end of the statement, so the file is complete
  // before the packer reads it.
  std::ofstream(dir / "payload" / "a.txt") << "earlier";
  // A bare block needs no stub, so this works in a packer built without any. The case that uses it
  // saves the bytes as old/setup.exe, and the packer has to recognise them by content.
  const auto o = Sfxkit({"build", "--dir", Utf8FromPath(dir / "payload"), "--name", "Old", "--block-out",
                         Utf8FromPath(dir / "old.bin")});
  std::string bytes;
  {
    // Closed before the folder goes: Windows removes no open file.
    std::ifstream in(dir / "old.bin", std::ios::binary);
    bytes.assign(std::istreambuf_iterator<char>(in), {});
  }
  fs::remove_all(dir);
  // An expectation and not an assertion: GoogleTest's ASSERT macros return without a value, which
  // a function returning a string does not allow.
  EXPECT_EQ(o.code, 0) << o.err;
  return bytes;
}

// PackerTest brings the test folder, its app.zip and Build. The parameter comes from
// WithParamInterface and not from TestWithParam, which would add a second testing::Test base.
class MistakeTest : public PackerTest, public ::testing::WithParamInterface<MistakeCase> {};

TEST_P(MistakeTest, IsExplainedOnceWithTheWayOut) {
  const MistakeCase& c = GetParam();
  // The files have to exist before the arguments are used, and this is also where the generators
  // run.
  for (const auto& [name, bytes] : c.files) Write(name, bytes());
  // Replaces the fixture's archive. The case with the shared name fault uses this for one folder
  // and seven files: 8 entries at fault, of which the message shows 5 and counts "3 more".
  if (!c.zipNames.empty()) {
    std::vector<Entry> entries;
    // A trailing '/' marks a folder, which gets no content. Each other entry holds the single byte
    // x, since these cases are about names.
    for (const auto& n : c.zipNames) entries.push_back({n, n.back() == '/' ? "" : "x"});
    fs::remove(Path("app.zip"));
    WriteZip("app.zip", entries);
  }
  Args args;
  // Turns "@gbk.txt" into the full path of gbk.txt in the test's folder. A lone "@" is left as it
  // is.
  for (const auto& a : c.args) args.push_back(a.size() > 1 && a[0] == '@' ? Path(a.substr(1)) : a);
  // Decides who supplies the start of the command line. {"build", "--dir", ...} is whole and goes
  // to Sfxkit; {"--name", "A"} goes to Build, which adds the command, the archive and the block.
  // "@p.toml" has to be recognised in c.args, because after expansion it is a path, starts with no
  // dash and would pass for a command.
  const bool command = !args.empty() && args[0][0] != '-' && c.args[0][0] != '@';
  // The current folder belongs to the whole process. It is put back right after the run and before
  // the first check, so later tests, and the removal of this test's folder, do not start from
  // inside it.
  const fs::path was = fs::current_path();
  if (c.inFolder) fs::current_path(dir_);
  const auto o = command ? Sfxkit(args) : Build(args);
  if (c.inFolder) fs::current_path(was);
  EXPECT_EQ(o.code, c.code) << o.err;
  for (const auto& s : c.said) EXPECT_NE(o.err.find(s), std::string::npos) << "wanted: " << s << "\n" << o.err;
  for (const auto& s : c.unsaid) EXPECT_EQ(o.err.find(s), std::string::npos) << "unwanted: " << s << "\n" << o.err;
  // The count is kept apart from the texts above because a packer that gives the right explanation
  // and then a second error would satisfy those.
  if (c.errors >= 0) {
    std::size_t lines = 0;
    // Counts the words wherever they stand, since messages begin with the program's name and not
    // with "error: ". The colon and blank keep an option like --error-page from being counted.
    for (std::size_t at = o.err.find("error: "); at != std::string::npos; at = o.err.find("error: ", at + 1)) ++lines;
    // The cast keeps the comparison between unsigned values; the check above has ruled out -1.
    EXPECT_EQ(lines, static_cast<std::size_t>(c.errors)) << o.err;
  }
  for (const auto& packed : {c.packed, c.packedToo}) {
    // block.bin is opened just for cases that expect something in it, as a refused build need not
    // have written one.
    if (!packed.empty()) {
      EXPECT_NE(Read("block.bin").find(packed), std::string::npos) << o.err;
    }
  }
}

// Each row gives the files, arguments, exit code and stderr pieces, then the optional checks.
// Numbers in the messages follow from the input: 300 bytes of 0xFF list 5 places and "295 more"; a
// cover link of 20 characters plus 1100 letters is 1120 bytes, over the 1023 that fit. In the TOML
// case the file really holds App\tools\b.exe in double quotes, where \t and \b are escapes for a
// tab and a backspace.
INSTANTIATE_TEST_SUITE_P(
    Cases, MistakeTest,
    ::testing::Values(
        // Texts in any encoding, each file read on its own.
        MistakeCase{"a GBK licence and a UTF-8 notice are each read as they are, the GBK one said in a note",
                    {{"gbk.txt", GbkText}, {"u.txt", Bytes("\xE7\xAC\xAC\xE4\xBA\x8C\n")}},
                    {"--name", "A", "--licence", "@gbk.txt", "--install-notice", "@u.txt"}, 0,
                    {"note: ", "gbk.txt: is not UTF-8; read as code page 936 (GBK)"}, 0,
                    "\xB5\xDA\xD2\xBB\xD0\xD0\r\n", {"u.txt"}, "\xB5\xDA\xB6\xFE\r\n"},
        MistakeCase{"a GBK licence said to be UTF-8 is one line naming its own option",
                    {{"gbk.txt", GbkText}},
                    {"--name", "A", "--licence", "@gbk.txt", "--text-encoding", "utf-8"}, 2,
                    {"gbk.txt: is not UTF-8 but reads as code page 936",
                     "pass --licence-encoding gbk or leave out --text-encoding utf-8"},
                    1},
        MistakeCase{"a file's own encoding wins over the one for both",
                    {{"gbk.txt", GbkText}, {"u.txt", Bytes("\xE7\xAC\xAC\xE4\xBA\x8C\n")}},
                    {"--name", "A", "--text-encoding", "gbk", "--licence", "@gbk.txt", "--install-notice", "@u.txt",
                     "--notice-encoding", "UTF8"},
                    0, {}, 0, "\xB5\xDA\xD2\xBB\xD0\xD0\r\n", {"note: "}, "\xB5\xDA\xB6\xFE\r\n"},
        MistakeCase{"a Chinese licence in UTF-16 without its mark or a line break is named, not read as GBK",
                    {{"u16.txt", Bytes("\x6F\x8F\xF6\x4E\x7F\x4F\x28\x75\xB8\x8B\xEF\x53\x4F\x53\xAE\x8B")}},
                    {"--name", "A", "--licence", "@u16.txt"}, 2,
                    {"u16.txt: reads as UTF-16LE without a byte-order mark (its byte pairs are Chinese characters in "
                     "UTF-16", "pass --licence-encoding utf-16le"},
                    1, {}, {"code page 936 (GBK)"}},
        MistakeCase{"UTF-16 without its mark is named by its zero bytes even when said to be GBK",
                    {{"u16.txt", Utf16WithoutMark}},
                    {"--name", "A", "--install-notice", "@u16.txt", "--text-encoding", "gbk"}, 2,
                    {"u16.txt: reads as UTF-16LE without a byte-order mark (the high bytes of its line breaks and "
                     "ASCII are zero)", "pass --notice-encoding utf-16le"},
                    1},
        MistakeCase{"big-endian UTF-16 without its mark is named as such",
                    {{"u16.txt", Bytes(std::string("\x8F\x6F\x4E\xF6\x4F\x7F\x75\x28\x8B\xB8\x53\xEF\x53\x4F\x8B\xAE"
                                                   "\x00\x0A", 18))}},
                    {"--name", "A", "--licence", "@u16.txt"}, 2, {"reads as UTF-16BE without a byte-order mark"}, 1},
        MistakeCase{"UTF-16 without its mark is read when its encoding is given",
                    {{"u16.txt", Bytes("\x6F\x8F\xF6\x4E\x7F\x4F\x28\x75\xB8\x8B\xEF\x53\x4F\x53\xAE\x8B")}},
                    {"--name", "A", "--licence", "@u16.txt", "--licence-encoding", "utf-16le"}, 0, {}, 0,
                    "\xC8\xED\xBC\xFE\xCA\xB9\xD3\xC3\xD0\xED\xBF\xC9\xD0\xAD\xD2\xE9"},
        MistakeCase{"a code page 936 text with the euro sign is read, as Windows maps 0x80 to it",
                    {{"price.txt", Bytes("\xBC\xDB\xB8\xF1 \x80 100\n")}},
                    {"--name", "A", "--licence", "@price.txt"}, 0, {"read as code page 936"}, 0,
                    "\xBC\xDB\xB8\xF1 \x80 100\r\n"},
        MistakeCase{"a UTF-8 file given as GBK is named as UTF-8",
                    {{"utf8.txt", Bytes("snow \xE2\x98\x83\n")}},
                    {"--name", "A", "--licence", "@utf8.txt", "--text-encoding", "gbk"},
                    2,
                    {"utf8.txt: is not code page 936 but reads as UTF-8; leave out --text-encoding gbk, or pass "
                     "--licence-encoding utf-8"},
                    1},
        MistakeCase{"a text wrong at every byte is one line with the count and the first places",
                    {{"junk.txt", Bytes(std::string(300, '\xFF'))}},
                    {"--name", "A", "--licence", "@junk.txt"},
                    2,
                    {"junk.txt: 300 bytes are not UTF-8: 1:1 (0xFF), 1:2 (0xFF), 1:3 (0xFF), 1:4 (0xFF), 1:5 (0xFF) "
                     "and 295 more"},
                    1},
        MistakeCase{"GBK in capitals is taken", {{"gbk.txt", GbkText}},
                    {"--name", "A", "--licence", "@gbk.txt", "--text-encoding", "GBK"}, 0, {}, 0,
                    "\xB5\xDA\xD2\xBB\xD0\xD0\r\n"},
        MistakeCase{"cp936 is taken for GBK", {{"gbk.txt", GbkText}},
                    {"--name", "A", "--licence", "@gbk.txt", "--text-encoding", "cp936"}, 0, {}, 0,
                    "\xB5\xDA\xD2\xBB\xD0\xD0\r\n"},
        MistakeCase{"UTF8 is taken for UTF-8", {{"u.txt", Bytes("\xE7\xAC\xAC\xE4\xB8\x80\n")}},
                    {"--name", "A", "--licence", "@u.txt", "--text-encoding", "UTF8"}, 0, {}, 0,
                    "\xB5\xDA\xD2\xBB\r\n"},
        MistakeCase{"an unknown encoding is refused with the choices", {}, {"--name", "A", "--licence-encoding", "big5"},
                    2, {"must be utf-8|gbk|utf-16le|utf-16be, not 'big5'"}},
        MistakeCase{"a text encoding in the project file is taken in any spelling",
                    {{"gbk.txt", GbkText}, {"p.toml", Bytes("text-encoding = \"Cp936\"\nlicence = \"gbk.txt\"\n")}},
                    {"@p.toml", "--name", "A"}, 0, {}, 0, "\xB5\xDA\xD2\xBB\xD0\xD0\r\n"},
        MistakeCase{"each file's encoding is a project key",
                    {{"u16.txt", Bytes("\x6F\x8F\xF6\x4E\x7F\x4F\x28\x75\xB8\x8B\xEF\x53\x4F\x53\xAE\x8B")},
                     {"gbk.txt", GbkText},
                     {"p.toml", Bytes("licence = \"u16.txt\"\nlicence-encoding = \"UTF-16LE\"\n"
                                      "install-notice = \"gbk.txt\"\nnotice-encoding = \"gbk\"\n")}},
                    {"@p.toml", "--name", "A"}, 0, {}, 0,
                    "\xC8\xED\xBC\xFE\xCA\xB9\xD3\xC3\xD0\xED\xBF\xC9\xD0\xAD\xD2\xE9", {"note: "},
                    "\xB5\xDA\xD2\xBB\xD0\xD0\r\n"},

        // Empty and blank values.
        MistakeCase{"an empty licence file is refused, not replaced by the default",
                    {{"empty.txt", kNone}},
                    {"--name", "A", "--licence", "@empty.txt"},
                    2,
                    {"empty.txt: the file is empty; the installer would show its default text instead (leave out "
                     "--licence"},
                    1},
        MistakeCase{"an install notice of a byte-order mark alone is empty too",
                    {{"bom.txt", Bytes("\xEF\xBB\xBF")}},
                    {"--name", "A", "--install-notice", "@bom.txt"},
                    2,
                    {"bom.txt: the file is empty", "--install-notice"},
                    1},
        MistakeCase{"an empty name is refused as blanks are", {}, {"--name", ""}, 2, {"the software name is empty"}, 1},
        MistakeCase{"blank names are refused", {}, {"--name", "   "}, 2, {"cannot be a Windows folder name"}, 1},

        // The list of programs to end.
        MistakeCase{"kill items are trimmed and empty ones dropped", {},
                    {"--name", "A", "--kill", " a.exe , ,b.exe,, "}, 0, {}, 0, std::string(package::tags::kProcessesToEndStart) + "a.exe,b.exe<"},
        MistakeCase{"a kill item that is a path is refused", {},
                    {"--name", "A", "--kill", "a.exe,C:\\Tools\\b.exe"}, 2,
                    {"--kill 'C:\\Tools\\b.exe' is a path; give the program's file name alone"}, 1},
        MistakeCase{"a kill item Windows cannot name is refused", {}, {"--name", "A", "--kill", "a?.exe"}, 2,
                    {"--kill 'a?.exe' is not a file name"}, 1},

        MistakeCase{"a kill list separated by ';' says how it was read", {},
                    {"--name", "A", "--kill", "a.exe;b.exe"}, 0,
                    {"warning: --kill is read as 1 program: 'a.exe;b.exe'; the installer separates names at ',' only"},
                    0, std::string(package::tags::kProcessesToEndStart) + "a.exe;b.exe<"},
        MistakeCase{"a kill list separated by blanks says how it was read", {},
                    {"--name", "A", "--kill", "a.exe b.exe, My App.exe"}, 0,
                    {"warning: --kill is read as 2 programs: 'a.exe b.exe', 'My App.exe'"}, 0},
        MistakeCase{"a program name with a blank in it is no list", {}, {"--name", "A", "--kill", "My App.exe"}, 0,
                    {}, 0, {}, {"--kill"}},

        // Program paths: relative to the install folder, as written.
        MistakeCase{"an absolute run path says paths are relative to the install folder and suggests the file",
                    {}, {"--name", "A", "--shortcut", "App\\a.txt", "--run", "C:\\Program Files\\A\\app\\A.txt"}, 2,
                    {"'C:\\Program Files\\A\\app\\A.txt' is not a file of the archive: paths are relative to the "
                     "install folder", "did you mean 'App\\a.txt'?"},
                    1, {}, {"--program-elsewhere"}},
        MistakeCase{"an absolute shortcut target is refused even for a program elsewhere", {},
                    {"--name", "A", "--shortcut", "C:\\Tools\\t.exe|T", "--program-elsewhere"}, 2,
                    {"error: the shortcut target (--shortcut) 'C:\\Tools\\t.exe' is not a file of the archive: paths "
                     "are relative to the install folder"},
                    1},
        MistakeCase{"a relative run path missing from the archive suggests the near one and offers elsewhere", {},
                    {"--name", "A", "--shortcut", "App\\a.txt", "--run", "App\\b.txt"}, 2,
                    {"'App\\b.txt' is not a file of the archive; did you mean 'App\\a.txt'?; fix the path, or pass "
                     "--program-elsewhere"},
                    1},
        MistakeCase{"backslashes a TOML string in double quotes took as escapes say to use single quotes",
                    {{"p.toml", Bytes("run = \"App\\tools\\b.exe\"\nshortcut = 'App\\a.txt'\n")}},
                    {"@p.toml", "--name", "A"}, 2,
                    {"--run 'App\\tools\\b.exe' holds control characters (a tab, a backspace)",
                     "write Windows paths in single quotes", "run = 'App\\tools\\b.exe'"},
                    1},

        // The payload folder.
        MistakeCase{"a missing folder says it does not exist", {},
                    {"build", "--dir", "@nothing", "--name", "A", "--block-out", "@block.bin"}, 2,
                    {"nothing: does not exist"}, 1},
        MistakeCase{"an earlier installer in the folder is named, and so is the file whose tag bytes are refused",
                    {{"payload/App/a.txt", Bytes("a")}, {"payload/old/setup.exe", EarlierInstaller}},
                    {"build", "--dir", "@payload", "--name", "A", "--level", "0", "--block-out", "@block.bin"}, 2,
                    {"payload/old/setup.exe is an installer made by sfxkit",
                     "--exclude 'old/setup.exe'", "they come from the payload file 'old/setup.exe'"},
                    1},
        MistakeCase{"a name with the euro sign installs, as code page 936 has it",
                    {{"payload/\xE4\xBB\xB7\xE6\xA0\xBC\xE2\x82\xAC.txt", Bytes("a")}},
                    {"build", "--dir", "@payload", "--name", "A", "--shortcut", "\xE4\xBB\xB7\xE6\xA0\xBC\xE2\x82\xAC.txt",
                     "--block-out", "@block.bin"}, 0, {}, 0, "\xBC\xDB\xB8\xF1\x80.txt"},
        MistakeCase{"a euro sign before a Chinese character is refused: the installer would pair it",
                    {{"payload/\xE2\x82\xAC\xE4\xBB\xB7.txt", Bytes("a")}},
                    {"build", "--dir", "@payload", "--name", "A", "--block-out", "@block.bin"}, 2,
                    {"the euro sign before a separator or a Chinese character", "or leave it out with --exclude"}, 1},
        MistakeCase{"the same fault in many ZIP entries is one line with the count and the first places", {},
                    {"--name", "A"}, 2,
                    {"8 entries have UTF-8 names but the archive does not say so", "and 3 more", "--dir"}, 1, {}, {},
                    {}, {"\xE6\x95\xB0\xE6\x8D\xAE/", "\xE6\x95\xB0\xE6\x8D\xAE/1", "\xE6\x95\xB0\xE6\x8D\xAE/2",
                         "\xE6\x95\xB0\xE6\x8D\xAE/3", "\xE6\x95\xB0\xE6\x8D\xAE/4", "\xE6\x95\xB0\xE6\x8D\xAE/5",
                         "\xE6\x95\xB0\xE6\x8D\xAE/6", "\xE6\x95\xB0\xE6\x8D\xAE/7"}},

        // Commands.
        MistakeCase{"a bare build reads the project file of the folder it runs in",
                    {{"sfxkit.toml", Bytes("zip = \"app.zip\"\nname = \"FromHere\"\nblock-out = \"block.bin\"\n")}},
                    {"build"}, 0, {"building sfxkit.toml"}, 0, "FromHere", {}, {}, {}, true},
        MistakeCase{"a bare build without a project file says what to give", {}, {"build"}, 2,
                    {"there is no sfxkit.toml here"}, 1, {}, {}, {}, {}, true},
        MistakeCase{"preview of a cover too large to show says what build says",
                    {{"huge.bmp", HugeBmp}},
                    {"preview", "--cover", "@huge.bmp", "-o", "@c.png"},
                    1,
                    {"huge.bmp: is 5000 x 5000, too large for the installer to show (at most 16777216 pixels, 32767 "
                     "on a side); make it 94 x 300"}},

        // Addresses, exclusions, warnings.
        MistakeCase{"an error page that is not a web address is warned", {},
                    {"--name", "A", "--error-page", "www.example.com/help"}, 0,
                    {"warning: --error-page 'www.example.com/help' is not an http:// or https:// address"}},
        MistakeCase{"warnings as errors refuses a build with a warning", {},
                    {"--name", "A", "--shortcut", "App\\a.txt", "--error-page", "help.html", "--warnings-as-errors"}, 2,
                    {"error: --error-page 'help.html' is not an http:// or https:// address; the browser may not "
                     "open it (--warnings-as-errors)"},
                    1},
        MistakeCase{"warnings as errors is a project key too", {{"p.toml", Bytes("warnings-as-errors = true\n")}},
                    {"@p.toml", "--name", "A", "--shortcut", "App\\a.txt", "--error-page", "help.html"}, 2,
                    {"(--warnings-as-errors)"}, 1},
        MistakeCase{"warnings as errors lets a clean build through", {},
                    {"--name", "A", "--shortcut", "App\\a.txt", "--warnings-as-errors"}, 0, {}, 0},

        // Pictures.
        MistakeCase{"a cover too large to decode is refused with its size and the limit",
                    {{"huge.bmp", HugeBmp}},
                    {"--name", "A", "--cover", "@huge.bmp"},
                    2,
                    {"huge.bmp: is 5000 x 5000, too large for the installer to show (at most 16777216 pixels, 32767 "
                     "on a side)"},
                    1},
        MistakeCase{"a missing cover is one problem", {}, {"--name", "A", "--cover", "@gone.png"}, 2, {"gone.png"}, 1},
        MistakeCase{"a missing icon is one problem", {}, {"--name", "A", "--icon", "@gone.ico"}, 2, {"gone.ico"}, 1},
        MistakeCase{"an empty icon is one problem", {{"empty.ico", kNone}}, {"--name", "A", "--icon", "@empty.ico"}, 2,
                    {"empty.ico: the file is empty"}, 1},

        // The command line over the project file.
        MistakeCase{"the command line's zip wins over the project's dir",
                    {{"p.toml", Bytes("dir = \"payload\"\nname = \"FromFile\"\n")}},
                    {"@p.toml"}, 0, {}, 0, "FromFile"},
        MistakeCase{"the command line's name wins over the project's",
                    {{"p.toml", Bytes("name = \"FromFile\"\n")}},
                    {"@p.toml", "--name", "FromLine"}, 0, {}, 0, "FromLine"},
        MistakeCase{"the command line's zip leaves out the exclusions written for the project's dir",
                    {{"p.toml", Bytes("dir = \"payload\"\nexclude = [\"*.pdb\"]\nwarnings-as-errors = true\n")}},
                    {"@p.toml", "--name", "A", "--shortcut", "App\\a.txt"}, 0, {}, 0},
        MistakeCase{"a project file that is a folder is refused, not a crash", {{"p.toml/x", kNone}},
                    {"@p.toml", "--name", "A"}, 2, {"is a folder, not a file"}, 1},
        MistakeCase{"an unknown project key suggests the nearest",
                    {{"p.toml", Bytes("licnece = \"l.txt\"\n")}},
                    {"@p.toml", "--name", "A"}, 2, {"unknown key 'licnece'; did you mean 'licence'?"}, 1},

        // The cover's web address.
        MistakeCase{"a cover link that is not a web address is refused", {},
                    {"--name", "A", "--cover-link", "ftp://example.com/"}, 2,
                    {"--cover-link 'ftp://example.com/' is not a web address"}, 1},
        MistakeCase{"a cover link with only a bare package block is warned", {},
                    {"--name", "A", "--cover-link", "https://example.com/"}, 0,
                    {"warning: --cover-link goes into the installer's stub; a bare package block (--block-out) has "
                     "none"}},
        MistakeCase{"a cover link too long for the installer is refused", {},
                    {"--name", "A", "--cover-link", "https://example.com/" + std::string(1100, 'a')}, 2,
                    {"--cover-link is 1120 bytes long; the installer has room for 1023"}, 1}),
    sfx::testing::CaseWhat());

#if !defined(_WIN32)
// Names Linux holds and Windows cannot create: one line per rule broken,
// with the paths and the way out.
INSTANTIATE_TEST_SUITE_P(
    NamesOnlyLinuxHolds, MistakeTest,
    ::testing::Values(
        MistakeCase{"names Windows cannot create are one line per rule with the way out",
                    {{"payload/App/a.txt", Bytes("a")}, {"payload/App/b.", Bytes("b")}, {"payload/App/c ", Bytes("c")},
                     {"payload/App/CON.txt", Bytes("d")}, {"payload/App/x:y.txt", Bytes("e")}},
                    {"build", "--dir", "@payload", "--name", "A", "--block-out", "@block.bin"}, 2,
                    {"2 names have a part ending in a dot or a space, which Windows drops: ",
                     "; rename them, or leave them out with --exclude",
                     "App/CON.txt: Windows cannot create it: a part of its name is a device name on Windows",
                     "App/x:y.txt: Windows cannot create it: the name has ':', which Windows does not allow in names; "
                     "rename it, or leave it out with --exclude"},
                    3},
        MistakeCase{"a tab in a file name is named as a control character",
                    {{"payload/a\tb.txt", Bytes("a")}},
                    {"build", "--dir", "@payload", "--name", "A", "--block-out", "@block.bin"}, 2,
                    {"the name has a control character (\\t), which Windows does not allow in names"}, 1}),
    sfx::testing::CaseWhat());
#endif

// Each format's header read for its size: 5000 wide, 4000 high.
TEST_F(PackerTest, OversizedCoversOfEveryFormatAreNamedWithTheirSize) {
  // The length is explicit because the header is full of zero bytes. 29 is the 8-byte signature,
  // the chunk's length and type at 4 each, and 13 bytes of IHDR. PNG numbers are big-endian: 00 00
  // 13 88 is 5000 and 00 00 0F A0 is 4000.
  const std::string png = std::string("\x89PNG\r\n\x1a\n\0\0\0\x0DIHDR\0\0\x13\x88\0\0\x0F\xA0\x08\x02\0\0\0", 29);
  // GIF is little-endian, so the same two numbers read 88 13 and A0 0F. They follow the 6-byte
  // signature directly.
  const std::string gif = std::string("GIF89a\x88\x13\xA0\x0F\0\0\0", 13);
  // SOI, an APP0 segment to step over, then SOF2 (progressive).
  const std::string jpeg =
      std::string("\xFF\xD8\xFF\xE0\0\x04\0\0\xFF\xC2\0\x11\x08\x0F\xA0\x13\x88\x03", 18) + std::string(16, '\0');
  // 256 colours, the window from (10, 20) to (5009, 4019).
  const std::string pcx = std::string("\x0A\x05\x01\x08\x0A\0\x14\0\x91\x13\xB3\x0F", 12) + std::string(116, '\0');
  // The JPEG has its height before its width, so swapping them would say 4000 x 5000. The PCX
  // window includes both ends: 5009 - 10 + 1 is 5000 and 4019 - 20 + 1 is 4000. At 20,000,000
  // pixels each is over the limit, and none holds picture data, so the size has to be taken from
  // the header before decoding. Writing out the first pair's type lets the compiler deduce the
  // list's.
  for (const auto& [name, bytes] : {std::pair<std::string, std::string>{"big.png", png}, {"big.gif", gif},
                                    {"big.jpg", jpeg}, {"big.pcx", pcx}}) {
    Write(name, bytes);
    const auto o = Build({"--name", "A", "--cover", Path(name)});
    EXPECT_EQ(o.code, 2) << name;
    // The exact size in the message proves the header was read. A decoder failing on these
    // truncated files would give some other reason.
    EXPECT_NE(o.err.find(name + ": is 5000 x 4000, too large for the installer to show"), std::string::npos) << o.err;
  }
}

TEST_F(PackerTest, AnExcludeThatMatchesNothingIsWarned) {
  // Three situations for the patterns below: logs is a folder that matches, no .pdb exists, and
  // HEAD exists solely inside .git.
  Write("payload/App/a.txt", "a");
  Write("payload/App/logs/x.log", "x");
  Write("payload/.git/HEAD", "ref");
  const auto o = Sfxkit({"build", "--dir", Path("payload"), "--name", "App", "--block-out", Path("b.bin"),
                         "--exclude", "logs", "--exclude", "*.pdb", "--exclude", "HEAD"});
  EXPECT_EQ(o.code, 0) << o.err;
  // The warning names the folder searched, so a pattern written for a different folder can be
  // recognised.
  EXPECT_NE(o.err.find("warning: --exclude '*.pdb' matches nothing in " + Path("payload")), std::string::npos) << o.err;
  // Inside .git, which is never packed, a match does not count.
  EXPECT_NE(o.err.find("--exclude 'HEAD' matches nothing"), std::string::npos) << o.err;
  // The quotes make this look for the pattern as a warning would print it. A match on a folder's
  // name counts as much as one on a file.
  EXPECT_EQ(o.err.find("'logs'"), std::string::npos) << o.err;
  // Given twice (on the command line and in a project file alike), warned once.
  const auto twice = Sfxkit({"build", "--dir", Path("payload"), "--name", "App", "--block-out", Path("b.bin"),
                             "--exclude", "*.pdb", "--exclude", "*.pdb"});
  const std::string warning = "--exclude '*.pdb' matches nothing";
  // Has to precede the comparison of find and rfind: without any warning both return npos and
  // would be equal.
  EXPECT_NE(twice.err.find(warning), std::string::npos) << twice.err;
  // The first and the last occurrence are the same, so there is exactly one.
  EXPECT_EQ(twice.err.find(warning), twice.err.rfind(warning)) << twice.err;
}

// A stand-in stub for `machine` whose one section holds the salt and an
// empty cover link slot (or none).
std::string StubWithSlot(std::uint16_t machine, bool slot) {
  std::string section = std::string(kIntegritySalt);
  if (slot) {
    const auto bytes = package::MakeCoverLinkSlot("");
    // Appended by pointer and size, so zero bytes in the slot do not cut it short.
    section.append(bytes.data(), bytes.size());
  }
  // Rounds up to a multiple of 0x200, a common PE file alignment: 100 bytes become 512, and 512
  // stay 512, because 1023 with the low nine bits cleared is 512. This has to come before
  // MinimalPe, which is told the section's final size.
  section.resize((section.size() + 0x1FF) & ~std::size_t{0x1FF}, '\0');
  // Builds just the headers, describing one section for the given machine. The section's bytes are
  // joined on in the return below, so the size declared here and the string appended there must
  // agree.
  std::string stub = sfx::testing::MinimalPe({{static_cast<std::uint32_t>(section.size()), 0x200}}, 0x200, machine);
  return stub + section;
}

TEST_F(PackerTest, TheCoverLinkIsWrittenIntoTheStubAndShownByInfoWithTheStubsProcessor) {
  // 0x14C and 0x8664 are the PE machine numbers of x86 and x64. Both go through the same round:
  // build, find the slot in the raw bytes, verify, then info as text and as JSON.
  for (const auto& [machine, arch] : {std::pair<std::uint16_t, std::string>{0x14C, "x86"}, {0x8664, "x64"}}) {
    Write("stub.exe", StubWithSlot(machine, true));
    const std::string link = "https://example.com/\xE8\xBD\xAF\xE4\xBB\xB6?a=1";  // 软件, stored in code page 936
    // An explicit --stub makes the test independent of which stubs this packer was built with.
    auto o = Build({"--name", "App", "--stub", Path("stub.exe"), "-o", Path("setup.exe"), "--cover-link", link});
    ASSERT_EQ(o.code, 0) << o.err;
    const std::string installer = Read("setup.exe");
    const auto at = package::FindCoverLinkAddress(installer);
    // Stops if no slot is found, since the address is dereferenced from here on.
    ASSERT_TRUE(at);
    // The link is compared as stored: the two Chinese characters take six bytes in the UTF-8
    // argument and four, C8 ED BC FE, in code page 936.
    EXPECT_EQ(package::CoverLinkAt(installer, *at), "https://example.com/\xC8\xED\xBC\xFE?a=1");
    // Only the slot changed: the rest of the stub is as given.
    std::string unfilled = installer.substr(0, Read("stub.exe").size());
    package::FillCoverLink(unfilled, *at, "");
    // The installer starts with its stub, so a cut at the stub's length followed by resetting the
    // slot has to give back the input file byte for byte. The address stays usable in the
    // shortened copy because the slot lies inside the stub.
    EXPECT_EQ(unfilled, Read("stub.exe"));
    // Filling the slot must not upset the integrity check of the finished installer.
    EXPECT_EQ(Sfxkit({"verify", Path("setup.exe")}).code, 0);
    o = Sfxkit({"info", Path("setup.exe")});
    // The line break closes the match, so the processor has to be the whole value and not the
    // start of a longer one.
    EXPECT_NE(o.out.find("stub: " + arch + "\n"), std::string::npos) << o.out;
    // info converts the link back from code page 936, so it reads exactly as it was typed.
    EXPECT_NE(o.out.find("cover link: " + link + "\n"), std::string::npos) << o.out;
    o = Sfxkit({"info", "--json", Path("setup.exe")});
    EXPECT_NE(o.out.find("\"stubArch\": \"" + arch + "\""), std::string::npos) << o.out;
    EXPECT_NE(o.out.find("\"coverLink\": \"" + link + "\""), std::string::npos) << o.out;
  }
  // Without a link the stub's own (empty) one stays: a click opens nothing.
  ASSERT_EQ(Build({"--name", "App", "--stub", Path("stub.exe"), "-o", Path("plain.exe")}).code, 0);
  // The same stub is used as in the last round of the loop, so the missing link comes from the
  // missing option.
  EXPECT_NE(Sfxkit({"info", Path("plain.exe")}).out.find("cover link: none"), std::string::npos);
  // A stub without the slot cannot carry a link; nothing is written.
  Write("old.exe", StubWithSlot(0x14C, false));
  // The salt is still in this stub; just the slot is missing. The refusal therefore concerns the
  // link and not the stub as a whole.
  const auto o = Build({"--name", "App", "--stub", Path("old.exe"), "-o", Path("old-setup.exe"), "--cover-link",
                        "https://example.com/"});
  EXPECT_EQ(o.code, 2);
  EXPECT_NE(o.err.find("the stub has no place for the cover's web address"), std::string::npos) << o.err;
  // The refusal has to come before the output is written: an installer that silently lacks its
  // link would look like a success.
  EXPECT_FALSE(fs::exists(Path("old-setup.exe")));
}

// An installer without a cover link is sound, so build says it opens
// nothing as a note, once, and never as a warning; info says it too.
TEST_F(PackerTest, WithoutACoverLinkBuildAndInfoSayTheCoverOpensNothing) {
  Write("stub.exe", StubWithSlot(0x14C, true));
  // The prefix is part of the text, which ties the message to its level: the same words sent as a
  // warning would not match.
  const std::string note = "sfxkit: note: a click on the installer's cover opens nothing; give --cover-link URL";
  // --warnings-as-errors turns the level into an exit code: if the packer treated the missing link
  // as a warning, this build would be refused with 2 instead of ending with 0.
  auto o = Build({"--name", "App", "--shortcut", "App\\a.txt", "--stub", Path("stub.exe"), "-o", Path("plain.exe"),
                  "--warnings-as-errors"});
  ASSERT_EQ(o.code, 0) << o.err;
  // An assertion, because the comparison after it would also hold if the note were missing and
  // both searches returned npos.
  ASSERT_NE(o.err.find(note), std::string::npos) << o.err;
  EXPECT_EQ(o.err.find(note), o.err.rfind(note)) << o.err;
  // Looks for the bare word, so a warning about anything else in this build fails the test too.
  EXPECT_EQ(o.err.find("warning"), std::string::npos) << o.err;

  // The installer alone is given to info, so the statement has to come from what the stub holds
  // and not from the build's options.
  o = Sfxkit({"info", Path("plain.exe")});
  EXPECT_NE(o.out.find("cover link: none (a click on the cover opens nothing; build with --cover-link to give it a "
                       "page)\n"),
            std::string::npos)
      << o.out;
  o = Sfxkit({"info", "--json", Path("plain.exe")});
  // The key stays in the JSON without a link, so a reader can rely on it being there.
  EXPECT_NE(o.out.find("\"coverLink\": \"\""), std::string::npos) << o.out;

  // Not with a link, not for a bare package block (no stub, no cover to
  // click yet), not when asked to be quiet.
  for (const Args& args : {Args{"--name", "App", "--stub", Path("stub.exe"), "-o", Path("linked.exe"), "--cover-link",
                                "https://example.com/"},
                           Args{"--name", "App"},
                           Args{"--name", "App", "--stub", Path("stub.exe"), "-o", Path("quiet.exe"), "--quiet"}}) {
    o = Build(args);
    EXPECT_EQ(o.code, 0) << o.err;
    // A shorter piece than the full note, so rewording its beginning does not let it slip through.
    // The last argument tells the three builds apart in a failure: the link, the name App, or
    // --quiet.
    EXPECT_EQ(o.err.find("cover opens nothing"), std::string::npos) << args.back() << ": " << o.err;
  }
}

// The compiler keeps the slot whole and once in each stub built (the
// packer would refuse a link otherwise), and each stub names its processor.
TEST(EmbeddedStubs, EachCarriesOneEmptyCoverLinkSlotAndItsProcessor) {
  // Counts the stubs really examined, so that the test can tell "both are fine" from "there was
  // nothing to look at".
  int checked = 0;
  for (const std::string arch : {"x86", "x64"}) {
    const ByteView stub = EmbeddedStub(arch);
    // A missing stub is not a failure: a packer may embed one, both or neither, and the loop goes
    // on to the next processor.
    if (stub.empty()) continue;  // this packer was built without it
    const StubFacts facts = ReadStubFacts(stub);
    // The name under which the stub is embedded has to agree with the processor read from the stub
    // itself, which catches two stubs stored under each other's names.
    EXPECT_EQ(facts.arch, arch);
    EXPECT_EQ(facts.coverLink, AnsiText()) << arch;
    ++checked;
  }
  // Without this the test would pass having checked nothing; the skip makes that visible in the
  // results.
  if (checked == 0) GTEST_SKIP() << "this packer was built without stubs";
}

TEST_F(PackerTest, InitMakesTheFolderItIsToldToWriteIn) {
  // Neither new nor new/project exists beforehand, so init has to create the whole chain of
  // folders and not just the last one.
  const auto o = Sfxkit({"init", Path("new/project/sfxkit.toml")});
  EXPECT_EQ(o.code, 0) << o.err;
  EXPECT_TRUE(fs::exists(Path("new/project/sfxkit.toml")));
}

}  // namespace
}  // namespace sfx::packer::test
