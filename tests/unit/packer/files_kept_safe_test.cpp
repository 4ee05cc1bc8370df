// The publisher's files are never lost: no output replaces an input, an
// installer written into the folder it packs is never packed again, and an
// extraction that fails or is interrupted leaves no piece of a file.
#include <gtest/gtest.h>

#if !defined(_WIN32)
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>
#endif

#include <chrono>
#include <cstdlib>
#include <optional>
#include <thread>

#include "packer_test_support.h"
#include "support/case_name.h"

namespace sfx::packer::test {
namespace {

// Runs the packer's commands in a scratch folder and looks at the files on disk as well as at exit
// codes and messages. The table of OutputOntoInput aims an output at an input or a folder and
// expects a refusal; the tests after it build an installer inside the folder it packs, print a
// licence through `info`, and extract archives that are damaged, blocked or interrupted. A file
// being extracted carries ".sfxkit-part" in its name until it is complete, and PiecesLeft searches
// for that mark. The interruption test runs its command in a forked child, because the signal has
// to end a process.
struct OutputCase {
  const char* what;
  Args args;           // "{dir}/" is the scratch folder
  const char* kept;    // the input that must stay as it was
  const char* says;
};

void PrintTo(const OutputCase& c, std::ostream* os) { *os << c.what; }

class OutputOntoInput : public PackerTest, public ::testing::WithParamInterface<OutputCase> {};

TEST_P(OutputOntoInput, IsRefusedBeforeAnythingIsWritten) {
  Write("lic.txt", "licence\n");
  Write("payload/App/a.txt", "payload");
  Write("sfxkit.toml", "name = \"App\"\nzip = \"app.zip\"\n");
  // Read before the command runs, so the later comparison is of contents and would notice a file
  // rewritten under the same name.
  const std::string before = Read(GetParam().kept);
  Args args;
  // The table is built before a scratch folder exists, so its paths hold a placeholder that is
  // replaced here: "{dir}/app.zip" loses its first six characters and becomes Path("app.zip").
  // Other arguments pass unchanged.
  for (const std::string& a : GetParam().args) args.push_back(a.rfind("{dir}/", 0) == 0 ? Path(a.substr(6)) : a);
  const Outcome o = Sfxkit(args);
  EXPECT_EQ(o.code, 2) << o.err;
  EXPECT_NE(o.err.find(GetParam().says), std::string::npos) << o.err;
  EXPECT_EQ(Read(GetParam().kept), before);
  // A refusal must also leave no temporary file anywhere in the scratch folder, not just spare the
  // input.
  for (const auto& e : fs::recursive_directory_iterator(dir_))
    EXPECT_EQ(e.path().filename().string().find(".tmp-"), std::string::npos) << e.path();
}

// The refusal holds for --block-out as well as for -o, and for inputs the command line does not
// name one by one, such as a file found below --dir.
INSTANTIATE_TEST_SUITE_P(
    Cases, OutputOntoInput,
    ::testing::Values(
        OutputCase{"the ZIP", {"build", "--name", "A", "--zip", "{dir}/app.zip", "-o", "{dir}/app.zip"}, "app.zip",
                   "is the file given with --zip"},
        // Spelled otherwise, the same file all the same.
        OutputCase{"the licence by another path",
                   {"build", "--name", "A", "--zip", "{dir}/app.zip", "--licence", "{dir}/lic.txt", "-o",
                    "{dir}/payload/../lic.txt"},
                   "lic.txt", "is the file given with --licence"},
        OutputCase{"the block onto the licence",
                   {"build", "--name", "A", "--zip", "{dir}/app.zip", "--licence", "{dir}/lic.txt", "--block-out",
                    "{dir}/lic.txt"},
                   "lic.txt", "--block-out"},
        OutputCase{"the project file", {"build", "{dir}/sfxkit.toml", "-o", "{dir}/sfxkit.toml"}, "sfxkit.toml",
                   "is the file given with the project file"},
        OutputCase{"a payload file under --dir",
                   {"build", "--name", "App", "--dir", "{dir}/payload", "-o", "{dir}/payload/App/a.txt"},
                   "payload/App/a.txt", "is the payload file 'App/a.txt'"},
        OutputCase{"an existing folder", {"build", "--name", "A", "--zip", "{dir}/app.zip", "-o", "{dir}/payload"},
                   "payload/App/a.txt", "is a folder; name the file to write, e.g."}),
    sfx::testing::CaseWhat());

TEST_F(PackerTest, AnInstallerWrittenIntoItsOwnFolderIsNeverPackedAgain) {
  Write("payload/App/a.txt", "payload");
  const Args build = {"build", "--name", "App", "--program-elsewhere", "--dir", Path("payload"),
                      "-o", Path("payload/dist/setup.exe")};
  ASSERT_EQ(Sfxkit(build).code, 0);
  // The second build finds this installer among the files it is to pack. Were it taken in, the new
  // one would grow by about its size, so an equal size shows that it was left out.
  const auto first = fs::file_size(PathFromUtf8(Path("payload/dist/setup.exe")));
  const Outcome again = Sfxkit(build);
  ASSERT_EQ(again.code, 0) << again.err;
  EXPECT_NE(again.err.find("note: left 'dist/setup.exe' out of the payload"), std::string::npos) << again.err;
  EXPECT_EQ(fs::file_size(PathFromUtf8(Path("payload/dist/setup.exe"))), first);
  // Nor the folder it made for itself.
  const Outcome listed = Sfxkit({"list", Path("payload/dist/setup.exe")});
  EXPECT_EQ(listed.out.find("dist/"), std::string::npos) << listed.out;
  EXPECT_NE(listed.out.find("App/a.txt"), std::string::npos) << listed.out;
}

TEST_F(PackerTest, InfoPrintsTextsWithTheLineEndsOfItsOtherLines) {
  // One line ends in CRLF and the other in LF, so passing the text through unchanged would leave a
  // carriage return in the output.
  Write("lic.txt", "first\r\nsecond\n");
  ASSERT_EQ(Build({"--name", "App", "--licence", Path("lic.txt")}).code, 0);
  const Outcome o = Sfxkit({"info", Path("block.bin")});
  EXPECT_EQ(o.code, 0) << o.err;
  EXPECT_NE(o.out.find("first\nsecond"), std::string::npos) << o.out;
  EXPECT_EQ(o.out.find('\r'), std::string::npos);
}

// Extraction: each file whole or not at all.

std::vector<std::string> PiecesLeft(const fs::path& folder) {
  // The folder must exist, as the iterator throws otherwise. Paths are returned rather than a
  // count, so a caller can tell which pieces stayed.
  std::vector<std::string> pieces;
  for (const auto& e : fs::recursive_directory_iterator(folder))
    if (e.path().filename().string().find(".sfxkit-part") != std::string::npos) pieces.push_back(e.path().string());
  return pieces;
}

TEST_F(PackerTest, AFileThatFailsToExtractLeavesNothingAndTheOnesBeforeItStayWhole) {
  const std::string big(300000, 'x');
  WriteZip("two.zip", {{"A/", ""}, {"A/a.txt", "first", 0}, {"A/big.bin", big, 0}});
  std::string zip = Read("two.zip");
  // Finding `big` in the archive works only because its data is stored uncompressed. The damage
  // lies 200000 bytes into 300000, and a CRC-32 can be judged only after the last byte, so the
  // failure comes late in the file.
  zip[zip.find(big) + 200000] = 'y';  // the CRC-32 no longer matches
  Write("two.zip", zip);
  const Outcome o = Sfxkit({"extract", Path("two.zip"), "-d", Path("out")});
  EXPECT_EQ(o.code, 1);
  // Entries are counted from zero, the folder included: "A/" is 0, "A/a.txt" is 1 and "A/big.bin"
  // is 2.
  EXPECT_NE(o.err.find("entry 2 'A/big.bin' cannot be extracted"), std::string::npos) << o.err;
  EXPECT_EQ(Read("out/A/a.txt"), "first");
  EXPECT_FALSE(fs::exists(dir_ / "out/A/big.bin"));
  EXPECT_TRUE(PiecesLeft(dir_ / "out").empty());
}

TEST_F(PackerTest, ExtractNamesTheFolderItCannotMakeAsWrittenWithTheSystemsWords) {
  // A plain file stands where a parent folder is needed. The message must name "blocker", the
  // level that failed, and not the "out" below it.
  Write("blocker", "a file");
  const Outcome o = Sfxkit({"extract", Path("app.zip"), "-d", Path("blocker/out")});
  EXPECT_EQ(o.code, 3);
  EXPECT_NE(o.err.find("cannot create the folder '" + Path("blocker") + "': "), std::string::npos) << o.err;
  EXPECT_EQ(o.err.find("system error"), std::string::npos) << o.err;
}

// A folder given with a separator at its end, as a shell completes it,
// is named the same way below it.
TEST_F(PackerTest, ExtractNamesPathsBelowTheFolderAsGivenWithOrWithoutItsLastSeparator) {
  Write("out/App", "a file where the folder goes");
  // Relative, as typed: an absolute path would look the same either way.
  const fs::path before = fs::current_path();
  // The working folder belongs to the whole process and is put back after the loop. The checks in
  // between are EXPECT ones, since a failing ASSERT would return and leave it changed for later
  // tests.
  fs::current_path(dir_);
  for (const std::string given : {"out", "out/"}) {
    const Outcome o = Sfxkit({"extract", Path("app.zip"), "-d", given});
    EXPECT_EQ(o.code, 3) << given;
    // The path operator adds a separator only where one is lacking, so "out" and "out/" both lead
    // to the same expected name.
    EXPECT_NE(o.err.find("cannot create the folder '" + Utf8FromPath(PathFromUtf8(given) / "App") + "'"),
              std::string::npos)
        << given << "\n" << o.err;
  }
  fs::current_path(before);
}

TEST_F(PackerTest, ExtractReadsTheArchiveInsideTheInstallerWhereItLies) {
  ASSERT_EQ(Sfxkit({"build", "--zip", Path("app.zip"), "--name", "App", "--program-elsewhere", "-o", Path("setup.exe")})
                .code,
            0);
  // No temporary folder to copy the archive to: none is needed. (Run
  // without capturing its output, which needs a temporary file of its own.)
  const char* const names[] = {"TMPDIR", "TMP", "TEMP"};
  // Values are copied, as the pointer from getenv may not outlast a change to the environment. An
  // empty optional marks a variable that was not set, which is then unset again instead of being
  // left empty.
  std::vector<std::optional<std::string>> saved;
  for (const char* name : names) {
    const char* value = std::getenv(name);
    saved.push_back(value ? std::optional<std::string>(value) : std::nullopt);
    SetEnvironment(name, Path("no-such-folder").c_str());
  }
  const int code = RunCommandLine({"extract", Path("setup.exe"), "-d", Path("out")});
  // Restored before the results are checked, so that what follows runs with the usual temporary
  // folder again.
  for (std::size_t i = 0; i < saved.size(); ++i) SetEnvironment(names[i], saved[i] ? saved[i]->c_str() : nullptr);
  EXPECT_EQ(code, 0);
  EXPECT_EQ(Read("out/App/a.txt"), "hello");
}

#if !defined(_WIN32)
TEST_F(PackerTest, AnInterruptedExtractionLeavesNoPieceOfTheFileItWasWriting) {
  // 192 MiB of output keeps the extraction busy long enough for the signal to arrive while the
  // file is still being written.
  WriteZip("large.zip", {{"A/", ""}, {"A/large.bin", std::string(192u << 20, '\0')}});
  const fs::path out = dir_ / "out";
  const pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    std::freopen("/dev/null", "w", stdout);
    // _exit skips the exit handlers and stream buffers inherited from the test program, which a
    // normal exit would run and flush a second time.
    _exit(RunCommandLine({"extract", Path("large.zip"), "-d", out.string()}));
  }
  // Interrupted once the file is under way.
  bool underWay = false;
  // The wait is bounded: 200000 rounds of at least 50 microseconds make ten seconds or more. The
  // error code overload reports a path that is not there yet as false instead of throwing.
  for (int i = 0; i < 200000 && !underWay; ++i) {
    std::error_code ec;
    underWay = fs::exists(out / "A/large.bin.sfxkit-part", ec);
    if (!underWay) std::this_thread::sleep_for(std::chrono::microseconds(50));
  }
  if (underWay) kill(child, SIGINT);
  int status = 0;
  // The child is waited for even if no piece was seen, so the assertion below cannot leave it
  // running or unreaped.
  waitpid(child, &status, 0);
  ASSERT_TRUE(underWay) << "the extraction ended before it could be interrupted";
  // The child must die of SIGINT itself and not return an exit code, so that whoever started it
  // can tell it was interrupted.
  EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGINT) << "status " << status;
  EXPECT_FALSE(fs::exists(out / "A/large.bin"));
  EXPECT_TRUE(PiecesLeft(out).empty());
}
#endif

}  // namespace
}  // namespace sfx::packer::test
