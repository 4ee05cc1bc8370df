// The packer program given hostile inputs, one row each: the files a
// command finds, the command, and what its exit code and output must and
// must not hold. Then the packer's own files: never written through a
// planted link, never left behind by a signal. Natively only: the program
// runs through a POSIX shell.
#include <sys/stat.h>
#include <sys/wait.h>

#include <csignal>
#include <filesystem>
#include <string>
#include <unistd.h>
#include <utility>
#include <vector>

#include "atomic_file.h"
#include "new_file.h"
#include "hostile/hostile_scene.h"
#include "package/package_settings.h"
#include "package/package_writer.h"
#include "prepack_checks.h"
#include "support/case_name.h"
#include "temp_file.h"

namespace sfx::packer {
namespace {

namespace fs = std::filesystem;
using sfx::testing::BuildZip;
using sfx::testing::FileEntry;
using sfx::testing::FolderEntry;
using sfx::testing::Quoted;
using sfx::testing::ReadBytes;
using sfx::testing::RunPacker;
using sfx::testing::WriteBytes;

// Marks the rows that accept whatever nonzero code comes back. An exit status lies between 0 and
// 255, so the marker cannot be mistaken for a code that a row expects.
constexpr int kAnyFailure = -1;

// Rows are filled by position, so a field added or moved here shifts the values in the rows of
// Cases(). An empty `shown`, `notShown`, `notWritten` or `fifo` switches that check or step off.
struct CommandCase {
  std::string what;
  // Written into the scene's folder first (a name may hold folders).
  std::vector<std::pair<std::string, std::string>> files;
  // "@name" stands for the quoted path of `name` in the scene's folder.
  std::string command;
  int code;  // kAnyFailure: any code but 0
  std::vector<std::string> shown;
  std::vector<std::string> notShown;
  std::string notWritten;  // a file the command must not leave, or empty
  std::string fifo;        // a FIFO made in the scene's folder, or empty
};

// A name ends at the next space, so it cannot hold one. With the folder /t, "list @cut.zip" has
// its @ at 5 and its end at 13, so the seven characters from 6 are taken and the result is "list
// '/t/cut.zip'".
std::string WithPaths(const std::string& command, const fs::path& folder) {
  std::string out;
  for (std::size_t i = 0; i < command.size();) {
    if (command[i] != '@') {
      out += command[i++];
      continue;
    }
    // The last name may have no space after it: find then gives npos, which min brings down to the
    // command's length.
    const std::size_t end = std::min(command.find(' ', i), command.size());
    out += Quoted(folder / command.substr(i + 1, end - i - 1));
    i = end;
  }
  return out;
}

std::vector<CommandCase> Cases() {
  const std::string app = BuildZip({FolderEntry("App/"), FileEntry("App/a.txt", "hello")});
  const std::string appFolder = BuildZip({FolderEntry("app/"), FileEntry("app/a.txt", "hello")});
  // Keeps the end record's four signature bytes and two more: a search for the signature succeeds,
  // but the other 16 of its 22 fixed bytes are gone.
  const std::string cut = appFolder.substr(0, appFolder.rfind("PK\x05\x06") + 6);
  package::PackageSettings settings;
  const std::string installer = std::string(package::WrapBlock(package::BuildPackage(settings, appFolder)));

  // In the info row the bytes FF and FE are each expected back as EF BF BD, the UTF-8 replacement
  // character. The letter case row needs a file system that keeps A.txt and a.TXT apart.
  std::vector<CommandCase> cases = {
      {"preview of an empty cover file", {{"empty.png", ""}}, "preview --cover @empty.png -o @c.png", 1, {}, {}, "",
       ""},
      {"list of names with control characters escapes them",
       {{"esc.zip", BuildZip({FileEntry("a\x1B[2Jb\x07.txt", "x", 0)})}},
       "list @esc.zip",
       0,
       {"a\\x1B[2Jb\\x07.txt"},
       {"\x1B", "\x07"},
       "",
       ""},
      {"info --json of a file whose name is not UTF-8 stays valid UTF-8",
       {{"bad\xFF\xFEname.bin", installer}},
       "info --json @bad\xFF\xFEname.bin",
       0,
       {"bad\xEF\xBF\xBD\xEF\xBF\xBDname.bin"},
       {"\xFF"},
       "",
       ""},
      {"list of an archive cut inside its end record", {{"cut.zip", cut}}, "list @cut.zip", kAnyFailure, {}, {}, "",
       ""},
      {"extract of an archive cut inside its end record", {{"cut.zip", cut}}, "extract @cut.zip -d @x", kAnyFailure,
       {}, {"result: 1"}, "", ""},
      {"a payload with two names that differ only in letter case",
       {{"payload/A.txt", "x"}, {"payload/a.TXT", "y"}},
       "build --dir @payload --name App --block-out @out.bin",
       2,
       {},
       {},
       "out.bin",
       ""},
  };
  // Payload files with names Windows cannot create are refused, naming the path.
  const std::pair<const char*, const char*> names[] = {
      {"a:b.txt", "a payload name with a colon"},
      {"q?.txt", "a payload name with a question mark"},
      {"star*.txt", "a payload name with an asterisk"},
      {"lt<gt>.txt", "a payload name with angle brackets"},
      {"CON", "a payload file with a device's name"},
      {"aux.txt", "a payload file with a device's name and an extension"},
      {"trail.", "a payload name with a trailing dot"},
      {"trail ", "a payload name with a trailing space"},
  };
  // A POSIX file system takes these names, so the files can be made. They reach the packer through
  // the payload folder and not on the command line, so the shell does not see the odd characters.
  for (const auto& [name, what] : names) {
    cases.push_back({what,
                     {{std::string("payload/App/") + name, "x"}},
                     "build --dir @payload --name App --block-out @out.bin",
                     2,
                     {std::string("App/") + name},
                     {},
                     "out.bin",
                     ""});
  }
  // A FIFO given as any input file is refused at once, never waited on.
  for (const char* command :
       {"verify @fifo", "info @fifo", "list @fifo", "extract @fifo -d @x", "preview --cover @fifo -o @out.bin",
        "build --zip @app.zip --name A --licence @fifo --block-out @out.bin",
        "build --zip @fifo --name A --block-out @out.bin"}) {
    // Nothing opens the FIFO's other end, so a program that opened it in the ordinary blocking way
    // would hang the run rather than fail a check.
    cases.push_back({std::string("a FIFO given to ") + command, {{"app.zip", app}}, command, kAnyFailure, {"not a regular file"},
                     {}, "", "fifo"});
  }
  return cases;
}

class HostileCommand : public ::testing::TestWithParam<CommandCase> {};

TEST_P(HostileCommand, EndsAsDocumented) {
  const CommandCase& c = GetParam();
  sfx::testing::Scene s;
  const fs::path folder = s.dir.Native("");
  for (const auto& [name, bytes] : c.files) {
    // A name such as payload/App/CON needs its folders first; for a plain name this is the scene's
    // own folder, which is already there.
    fs::create_directories((folder / name).parent_path());
    WriteBytes(folder / name, bytes);
  }
  if (!c.fifo.empty()) {
    // Stops the case on failure, since a missing FIFO could make the command fail too, for another
    // reason. Mode 0600 lets the same user open it, so permissions are no ground for the refusal.
    ASSERT_EQ(mkfifo((folder / c.fifo).c_str(), 0600), 0);
  }

  const auto [code, output] = RunPacker(WithPaths(c.command, folder));
  if (c.code == kAnyFailure) {
    EXPECT_NE(code, 0) << output;
  } else {
    EXPECT_EQ(code, c.code) << output;
  }
  for (const std::string& part : c.shown) {
    EXPECT_NE(output.find(part), std::string::npos) << output;
  }
  // Raw bytes are looked for: the row with control characters must print the four characters \x1B,
  // yet not the single byte 1B.
  for (const std::string& part : c.notShown) {
    EXPECT_EQ(output.find(part), std::string::npos) << output;
  }
  if (!c.notWritten.empty()) {
    EXPECT_FALSE(fs::exists(folder / c.notWritten));
  }
}

INSTANTIATE_TEST_SUITE_P(Table, HostileCommand, ::testing::ValuesIn(Cases()), sfx::testing::CaseWhat());

// CheckSoftwareName answers with its complaint, and an empty string accepts the name. Windows
// drops a trailing dot or space, so "App." would end up as the folder "App".
TEST(HostileSoftwareName, ThatIsNoFolderOfItsOwnIsRefused) {
  for (const char* name : {".", "..", "CON", "App.", "App ", "a:b", "nul.txt"}) {
    SCOPED_TRACE(name);
    EXPECT_FALSE(CheckSoftwareName(name).empty());
  }
  // The counterpart: bytes above 7F and a space inside the name are accepted, so neither may be
  // refused outright.
  EXPECT_TRUE(CheckSoftwareName("\xD1\xDD\xCA\xBE App 2").empty());
}

TEST(HostilePackerFiles, OutputGoesThroughANewTemporaryFileNeverThroughALinkPlantedBesideIt) {
  sfx::testing::Scene s;
  WriteBytes(s.dir.Native("victim.bin"), "precious");
  // Planted before either write, under a name that sits beside the setup.exe written further down.
  // Writing through it would change victim.bin, which is why that file is read again after each
  // write.
  fs::create_symlink(s.dir.Native("victim.bin"), s.dir.Native("setup.exe.tmp-sfxkit"));
  WriteBytes(s.dir.Native("app.zip"), BuildZip({FolderEntry("App/"), FileEntry("App/a.txt", "hello")}));
  EXPECT_EQ(RunPacker("build --zip " + Quoted(s.dir.Native("app.zip")) + " --name App --block-out " +
                      Quoted(s.dir.Native("setup.bin")))
                .first,
            0);
  EXPECT_EQ(ReadBytes(s.dir.Native("victim.bin")), "precious");
  std::string error;
  EXPECT_TRUE(WriteFileAtomically(s.dir.Native("setup.exe").string(), {"MZ"}, true, &error)) << error;
  EXPECT_EQ(ReadBytes(s.dir.Native("victim.bin")), "precious");
  for (const auto& e : fs::directory_iterator(s.dir.Native(""))) {
    const std::string name = e.path().filename().string();
    if (name != "setup.exe.tmp-sfxkit") {
      EXPECT_EQ(name.find(".tmp-"), std::string::npos) << name;
    }
  }
}

// The child makes the file and picks its name, so it sends the path through the pipe before it
// ends itself. The parent reads the path, waits for the end and then looks for the file.
TEST(HostilePackerFiles, EndedByATerminationSignalLeavesNoTemporaryFileBehind) {
  int pipeEnds[2];
  ASSERT_EQ(pipe(pipeEnds), 0);
  const pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    std::string error;
    const std::string stem = (fs::temp_directory_path() / "sfxkit-payload-").string();
    NewFile made = NewFile::Create(stem, &error);
    const TempFile payload(made.path());
    const std::string path = payload.path() + "\n";
    if (write(pipeEnds[1], path.data(), path.size()) < 0) _exit(3);
    // No destructor runs after this, so the file has to be removed while the signal is dealt with.
    raise(SIGTERM);
    _exit(4);  // never reached: the signal ends the process
  }
  // The parent's copy of the write end must go before the reading starts: while it is open, a
  // child that died without sending a newline would leave read waiting forever.
  close(pipeEnds[1]);
  std::string path;
  char c;
  while (read(pipeEnds[0], &c, 1) == 1 && c != '\n') path += c;
  close(pipeEnds[0]);
  int status = 0;
  // The path arrives before the signal is raised, so the file may still be there until the child
  // has ended.
  waitpid(child, &status, 0);
  // An empty path does not exist either, so without this stop a child that made no file would pass
  // the last check.
  ASSERT_FALSE(path.empty());
  EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGTERM);
  EXPECT_FALSE(fs::exists(path)) << path;
}

}  // namespace
}  // namespace sfx::packer
