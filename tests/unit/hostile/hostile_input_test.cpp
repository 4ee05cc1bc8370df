// Hostile input beyond single crafted archives and pictures (those have
// their own tables, hostile_archive_test and hostile_picture_test):
// packages, planted links and the packer's commands that once made the
// installer or the packer crash, hang, write outside the target folder or
// report success for damage. What is checked is the rule they broke: a
// clear refusal or the documented result code, nothing written outside the
// target, never success.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <functional>
#include <string>
#include <variant>
#include <vector>

#include "host/file_system.h"
#include "hostile/hostile_scene.h"
#include "hostile/planted_links.h"
#include "package/image_source.h"
#include "package/overlay_locator.h"
#include "package/package_loader.h"
#include "package/package_tags.h"
#include "package/package_texts.h"
#include "package/package_writer.h"
#include "seeds/seed_files.h"
#include "support/case_name.h"
#include "support/zip_builder.h"
#include "unit/ui/picture_fixtures.h"
#include "unzip/extract_all.h"
#include "unzip/scratch_folder.h"

#ifdef SFX_HOSTILE_WITH_PACKER
#include <sys/stat.h>
#include <sys/wait.h>

#include <csignal>
#include <unistd.h>

#include "atomic_file.h"
#include "commands.h"
#include "folder_zip.h"
#include "package_check.h"
#include "prepack_checks.h"
#include "temp_file.h"
#endif

namespace sfx {
namespace {

namespace fs = std::filesystem;
using sfx::testing::BuildZip;
using sfx::testing::FileEntry;
using sfx::testing::FolderEntry;
using sfx::testing::PackerRefuses;
#ifdef SFX_HOSTILE_WITH_PACKER
using sfx::testing::Quoted;
using sfx::testing::RunPacker;
#endif
using sfx::testing::ReadBytes;
using sfx::testing::Scene;
using sfx::testing::WriteBytes;


// One row of the table: a sentence stating the rule and the check that proves it. The check
// returns void because ASSERT_ and GTEST_SKIP macros leave it with a plain return.
struct HostileCase {
  const char* what;
  std::function<void(Scene&)> check;
};

// Builds the rows without running them; each lambda does its work only when its test calls it.
// Rows that need the packer or POSIX calls are kept in a second list and appended at the end.
std::vector<HostileCase> Cases() {
  std::vector<HostileCase> cases = {
      // 1
      {"a package with only an integrity text and an empty archive section is refused, never a crash",
       [](Scene&) {
         const std::string block = std::string(package::WrapBlock(seeds::MinimalPackage()));
         // Pins the seed's size, so a changed seed stops the row here instead of quietly testing
         // another package.
         ASSERT_EQ(block.size(), 116u);
         // The block has to be found as a package first; only then does the refusal below come
         // from LoadPackage and not from the search.
         const auto package = package::FindPackage(block);
         ASSERT_TRUE(package);
         const auto loaded = package::LoadPackage(*package, "setup.exe");
         ASSERT_TRUE(std::holds_alternative<package::LoadError>(loaded));
         // The file name handed to LoadPackage leads the message, so the whole text is compared,
         // not just the kind of result.
         EXPECT_EQ(std::get<package::LoadError>(loaded).message,
                   "setup.exe" + std::string(package::texts::kArchiveRefusal));
       }},
      // 3
      {"a symbolic link to an outside folder where a folder goes ends the run with 0 and writes nothing there",
       [](Scene& s) {
         // The link takes the place of the folder "app" in the target. Were it followed, the entry
         // app/evil.txt would land as outside/evil.txt, which is what the last check looks for.
         fs::create_directories(s.dir.Native("outside"));
         fs::create_directories(s.dir.Native("out"));
         if (!sfx::testing::PlantSymbolicLink(s.Out("app"), s.dir.Native("outside"), true))
           GTEST_SKIP() << "no symbolic links can be made here";
         EXPECT_EQ(s.Extract(BuildZip({FolderEntry("app/"), FileEntry("app/evil.txt", "x")})), 0);
         EXPECT_FALSE(fs::exists(s.dir.Native("outside/evil.txt")));
       }},
      {"a symbolic link to an outside file where a file goes leaves that file, its content and its mode alone",
       [](Scene& s) {
         WriteBytes(s.dir.Native("victim.txt"), "precious");
         // Read-only on purpose: an extraction that clears the attribute before overwriting would
         // change the victim through the link even if the write then failed. The attributes taken
         // next are compared afterwards.
         fs::permissions(s.dir.Native("victim.txt"), fs::perms::owner_read);
         const std::uint32_t before = sfx::testing::ProbeAttributes(s.dir.Native("victim.txt"));
         fs::create_directories(s.dir.Native("out"));
         if (!sfx::testing::PlantSymbolicLink(s.Out("a.txt"), s.dir.Native("victim.txt"), false))
           GTEST_SKIP() << "no symbolic links can be made here";
         EXPECT_EQ(s.Extract(BuildZip({FileEntry("a.txt", "overwritten")})), 0);
         EXPECT_EQ(ReadBytes(s.dir.Native("victim.txt")), "precious");
         EXPECT_EQ(sfx::testing::ProbeAttributes(s.dir.Native("victim.txt")), before);
         // Restores the owner's rights once the checks are done, since Windows does not delete a
         // read-only file.
         fs::permissions(s.dir.Native("victim.txt"), fs::perms::owner_all);
       }},
      {"a dangling symbolic link where a file goes creates nothing where it points",
       [](Scene& s) {
         fs::create_directories(s.dir.Native("out"));
         // The link's goal does not exist, so an open that creates files would make created.txt
         // outside the target if it followed the link.
         if (!sfx::testing::PlantSymbolicLink(s.Out("a.txt"), s.dir.Native("created.txt"), false))
           GTEST_SKIP() << "no symbolic links can be made here";
         EXPECT_EQ(s.Extract(BuildZip({FileEntry("a.txt", "x")})), 0);
         EXPECT_FALSE(fs::exists(s.dir.Native("created.txt")));
       }},
      {"a hard link where a file goes is replaced by a new file, never written through",
       [](Scene& s) {
         WriteBytes(s.dir.Native("victim.txt"), "precious");
         fs::create_directories(s.dir.Native("out"));
         if (!sfx::testing::PlantHardLink(s.Out("a.txt"), s.dir.Native("victim.txt")))
           GTEST_SKIP() << "no hard links can be made here";
         // Unlike the symbolic links above, this run succeeds with 1. Both names share one set of
         // data, so truncating and rewriting a.txt would change victim.txt too; only a new file
         // under the name keeps "precious" intact.
         EXPECT_EQ(s.Extract(BuildZip({FileEntry("a.txt", "installed")})), 1);
         EXPECT_EQ(ReadBytes(s.dir.Native("victim.txt")), "precious");
         EXPECT_EQ(ReadBytes(s.Out("a.txt")), "installed");
       }},
      // 5
      {"an archive cut anywhere inside its end record gives 0, never an empty success",
       [](Scene& s) {
         const std::string zip = BuildZip({FolderEntry("app/"), FileEntry("app/a.txt", "hello")});
         const std::size_t end = zip.rfind("PK\x05\x06");
         // The first pass drops the end record entirely, the last one only its final byte.
         for (std::size_t cut = end; cut < zip.size(); ++cut) {
           SCOPED_TRACE("cut at " + std::to_string(cut));
           // Clears what an earlier cut may have left, so each pass starts without a target
           // folder.
           fs::remove_all(s.dir.Native("out"));
           EXPECT_EQ(s.Extract(zip.substr(0, cut)), 0);
           PackerRefuses(s, zip.substr(0, cut), "");
         }
       }},
      // 11
      {"a name with bytes that are no code page 936 text fails whatever the target folder is called",
       [](Scene& s) {
         const std::string zip = BuildZip({FileEntry("\x80\xFF.txt", "x")});
         EXPECT_EQ(s.Extract(zip, "out"), 0);
         // The target's own bytes are valid code page 936 here, so both runs fail because of the
         // entry's name alone.
         EXPECT_EQ(s.Extract(zip, "\xD6\xD0\xCE\xC4"), 0);  // 中文
       }},
  };

#ifdef SFX_HOSTILE_WITH_PACKER
  const std::vector<HostileCase> packer = {
      // 4
      {"the packer writes its output through a new temporary file, never through a link planted beside it",
       [](Scene& s) {
         WriteBytes(s.dir.Native("victim.bin"), "precious");
         // The link sits at a guessable temporary name beside setup.exe. A writer that opened that
         // name would overwrite victim.bin through it.
         fs::create_symlink(s.dir.Native("victim.bin"), s.dir.Native("setup.exe.tmp-sfxkit"));
         WriteBytes(s.dir.Native("app.zip"), BuildZip({FolderEntry("App/"), FileEntry("App/a.txt", "hello")}));
         EXPECT_EQ(RunPacker("build --zip " + Quoted(s.dir.Native("app.zip")) + " --name App --block-out " +
                             Quoted(s.dir.Native("setup.bin")))
                       .first,
                   0);
         EXPECT_EQ(ReadBytes(s.dir.Native("victim.bin")), "precious");
         std::string error;
         // This call writes setup.exe itself, the name the planted link belongs to; the build
         // above wrote setup.bin.
         EXPECT_TRUE(packer::WriteFileAtomically(s.dir.Native("setup.exe").string(), {"MZ"}, true, &error)) << error;
         EXPECT_EQ(ReadBytes(s.dir.Native("victim.bin")), "precious");
         for (const auto& e : fs::directory_iterator(s.dir.Native(""))) {
           const std::string name = e.path().filename().string();
           // The planted link carries ".tmp-" in its own name and is expected to stay; the same
           // mark in another name would be a leftover temporary file.
           if (name != "setup.exe.tmp-sfxkit") {
             EXPECT_EQ(name.find(".tmp-"), std::string::npos) << name;
           }
         }
       }},
      {"a packer ended by a termination signal leaves no temporary file behind",
       [](Scene&) {
         int pipeEnds[2];
         ASSERT_EQ(pipe(pipeEnds), 0);
         const pid_t child = fork();
         ASSERT_GE(child, 0);
         if (child == 0) {
           std::string error;
           const std::string stem = (fs::temp_directory_path() / "sfxkit-payload-").string();
           packer::NewFile made = packer::NewFile::Create(stem, &error);
           // Neither death by a signal nor _exit runs destructors, so this object cannot remove
           // the file on the way out. The removal has to happen while the signal is handled.
           const packer::TempFile payload(made.path());
           const std::string path = payload.path() + "\n";
           if (write(pipeEnds[1], path.data(), path.size()) < 0) _exit(3);
           raise(SIGTERM);
           _exit(4);  // never reached: the signal ends the process
         }
         // The parent must drop its copy of the write end: otherwise, if the child died before
         // sending the newline, the read loop would wait forever instead of seeing the end of the
         // pipe.
         close(pipeEnds[1]);
         std::string path;
         char c;
         while (read(pipeEnds[0], &c, 1) == 1 && c != '\n') path += c;
         close(pipeEnds[0]);
         int status = 0;
         // Waiting comes before the look at the file, because the child may still be removing it
         // when its path arrives.
         waitpid(child, &status, 0);
         // Without a path the last check would pass while proving nothing.
         ASSERT_FALSE(path.empty());
         // The child must still die of SIGTERM itself; cleaning up and then exiting with a normal
         // code would not do.
         EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGTERM);
         EXPECT_FALSE(fs::exists(path)) << path;
       }},
      // 7
      {"a payload file named like a text section's start tag is blamed on the archive, defaults compared too",
       [](Scene&) {
         // The archive starts like a ZIP file but holds the licence title's start tag. The
         // settings below name only the software, so the title stays at its default and only a
         // comparison that includes defaults can notice the clash.
         const std::string archive =
             "PK\x03\x04" + std::string(package::tags::kLicenceTitleStart) + "rest of the archive";
         package::PackageSettings wanted;
         wanted.softwareName = "App";
         const ByteBuffer block = package::WrapBlock(package::BuildPackage(wanted, archive));
         package::MemoryImageSource archiveImage(archive);
         package::MemoryImageSource written(block);
         const std::string why = packer::CheckReadsBack(wanted, archiveImage, written);
         EXPECT_NE(why.find("the archive contains"), std::string::npos) << why;
       }},
      // 8
      {"payload files with names Windows cannot create are refused, naming the path",
       [](Scene& s) {
         for (const char* name : {"a:b.txt", "q?.txt", "star*.txt", "lt<gt>.txt", "CON", "aux.txt", "trail.",
                                  "trail "}) {
           SCOPED_TRACE(name);
           // Each name gets a fresh payload folder; a bad file left from the previous pass could
           // cause the refusal in its place.
           fs::remove_all(s.dir.Native("payload"));
           fs::create_directories(s.dir.Native("payload/App"));
           WriteBytes(s.dir.Native("payload/App") / name, "x");
           const auto [code, output] =
               RunPacker("build --dir " + Quoted(s.dir.Native("payload")) + " --name App --block-out " +
                         Quoted(s.dir.Native("out.bin")));
           EXPECT_EQ(code, 2) << output;
           // The path is expected as it stands in the payload, for example "App/CON", so the user
           // can find the file.
           EXPECT_NE(output.find(std::string("App/") + name), std::string::npos) << output;
           EXPECT_FALSE(fs::exists(s.dir.Native("out.bin")));
         }
         fs::remove_all(s.dir.Native("payload"));
         fs::create_directories(s.dir.Native("payload"));
         // Two files on a case-sensitive file system, but one and the same name to Windows.
         WriteBytes(s.dir.Native("payload/A.txt"), "x");
         WriteBytes(s.dir.Native("payload/a.TXT"), "y");
         EXPECT_EQ(RunPacker("build --dir " + Quoted(s.dir.Native("payload")) + " --name App --block-out " +
                             Quoted(s.dir.Native("out.bin")))
                       .first,
                   2);
       }},
      {"software names that are no folder of their own are refused",
       [](Scene&) {
         for (const char* name : {".", "..", "CON", "App.", "App ", "a:b", "nul.txt"}) {
           SCOPED_TRACE(name);
           EXPECT_FALSE(packer::CheckSoftwareName(name).empty());
         }
         // The counterpart that must pass: code page 936 bytes and blanks inside a name are fine,
         // while "App " above is refused for its blank at the end.
         EXPECT_TRUE(packer::CheckSoftwareName("\xD1\xDD\xCA\xBE App 2").empty());
       }},
      // 9
      {"a FIFO given as any input file is refused at once, never waited on",
       [](Scene& s) {
         // A plain open of a FIFO for reading blocks until a writer comes, and none ever does
         // here. A command that opened it without looking at its type would hang the test.
         const fs::path fifo = s.dir.Native("fifo");
         ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
         const std::string f = Quoted(fifo), out = Quoted(s.dir.Native("out.bin"));
         WriteBytes(s.dir.Native("app.zip"), BuildZip({FolderEntry("App/"), FileEntry("App/a.txt", "hello")}));
         const std::string zip = Quoted(s.dir.Native("app.zip"));
         // The FIFO takes each input place in turn. The licence command gets a good archive, so
         // the FIFO is the only thing wrong with it.
         for (const std::string& command :
              {"verify " + f, "info " + f, "list " + f, "extract " + f + " -d " + Quoted(s.dir.Native("x")),
               "preview --cover " + f + " -o " + out, "build --zip " + zip + " --name A --licence " + f +
               " --block-out " + out, "build --zip " + f + " --name A --block-out " + out}) {
           SCOPED_TRACE(command);
           const auto [code, output] = RunPacker(command);
           EXPECT_NE(code, 0) << output;
           // The message is checked as well as the code, so a command failing for some other
           // reason does not pass.
           EXPECT_NE(output.find("not a regular file"), std::string::npos) << output;
         }
       }},
      // 11
      {"preview of an empty cover file fails with 1",
       [](Scene& s) {
         WriteBytes(s.dir.Native("empty.png"), "");
         // The code is 1 here, not the 2 that build gives above for payload names it refuses.
         EXPECT_EQ(RunPacker("preview --cover " + Quoted(s.dir.Native("empty.png")) + " -o " +
                             Quoted(s.dir.Native("c.png")))
                       .first,
                   1);
       }},
      {"list escapes the control characters of names instead of sending them to the terminal",
       [](Scene& s) {
         // The name holds the terminal sequence that clears the screen and a bell character;
         // printed raw, listing the archive would act on the user's terminal.
         WriteBytes(s.dir.Native("esc.zip"), BuildZip({FileEntry("a\x1B[2Jb\x07.txt", "x", 0)}));
         const auto [code, output] = RunPacker("list " + Quoted(s.dir.Native("esc.zip")));
         EXPECT_EQ(output.find('\x1B'), std::string::npos);
         EXPECT_EQ(output.find('\x07'), std::string::npos);
         // The doubled backslashes expect visible text: the byte 0x1B appears as the four
         // characters \x1B.
         EXPECT_NE(output.find("a\\x1B[2Jb\\x07.txt"), std::string::npos) << output;
         (void)code;
       }},
      {"info --json stays valid UTF-8 for a file name that is not",
       [](Scene& s) {
         package::PackageSettings settings;
         const std::string zip = BuildZip({FolderEntry("App/"), FileEntry("App/a.txt", "hello")});
         // The bytes 0xFF and 0xFE never occur in valid UTF-8, so the name cannot be copied into
         // the JSON unchanged.
         const fs::path odd = s.dir.Native("") / "bad\xFF\xFEname.bin";
         WriteBytes(odd, std::string(package::WrapBlock(package::BuildPackage(settings, zip))));
         const auto [code, output] = RunPacker("info --json " + Quoted(odd));
         EXPECT_EQ(code, 0) << output;
         EXPECT_EQ(output.find('\xFF'), std::string::npos);
         // Each bad byte becomes its own replacement character U+FFFD, written EF BF BD, so two
         // bytes give two of them.
         EXPECT_NE(output.find("bad\xEF\xBF\xBD\xEF\xBF\xBDname.bin"), std::string::npos) << output;
       }},
      {"list and extract of an archive cut inside its end record fail",
       [](Scene& s) {
         const std::string zip = BuildZip({FolderEntry("app/"), FileEntry("app/a.txt", "hello")});
         // Keeps the four signature bytes and two more, so the end record can be recognised but
         // not read in full.
         WriteBytes(s.dir.Native("cut.zip"), zip.substr(0, zip.rfind("PK\x05\x06") + 6));
         EXPECT_NE(RunPacker("list " + Quoted(s.dir.Native("cut.zip"))).first, 0);
         const auto [code, output] =
             RunPacker("extract " + Quoted(s.dir.Native("cut.zip")) + " -d " + Quoted(s.dir.Native("x")));
         EXPECT_NE(code, 0);
         // 1 is the result of a successful extraction, so it must not be reported even beside a
         // failing exit code.
         EXPECT_EQ(output.find("result: 1"), std::string::npos) << output;
       }},
  };
  cases.insert(cases.end(), packer.begin(), packer.end());
#endif
  return cases;
}

class HostileInput : public ::testing::TestWithParam<HostileCase> {};

// Every row gets its own Scene, so files and links of one cannot reach another. A failed ASSERT or
// a skip leaves only the lambda, which is enough because nothing follows the call.
TEST_P(HostileInput, IsRefusedNeverCrashesWritesOutsideOrSucceeds) {
  Scene scene;
  GetParam().check(scene);
}

INSTANTIATE_TEST_SUITE_P(Table, HostileInput, ::testing::ValuesIn(Cases()), sfx::testing::CaseWhat());

}  // namespace
}  // namespace sfx
