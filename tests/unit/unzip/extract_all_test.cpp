/*
 * Builds small archives in memory, unpacks them into a scratch folder on the real disk, and checks
 * the result code, the progress events and the files left behind. Through `RunInto` an archive is
 * built, written and handed to `Run`, which records the percentages of that run in `events_`;
 * `Out` then gives the paths to inspect. In these tests 1 means completed or cancelled, 0 a
 * refused header or a failed entry, and -1 an absent argument or an archive that cannot be opened.
 * Tests that pass extras or another file system call `ExtractAll` directly, so `events_` says
 * nothing about them.
 */
#include "unzip/extract_all.h"

#include <gtest/gtest.h>

#include "support/case_name.h"

#include <filesystem>
#include <map>

#include "support/zip_builder.h"
#include "unzip/awkward_file_system.h"
#include "unzip/file_times.h"
#include "unzip/scratch_folder.h"

namespace sfx::unzip {
namespace {

namespace fs = std::filesystem;
using sfx::testing::BuildZip;
using sfx::testing::FileEntry;
using sfx::testing::FolderEntry;
using sfx::testing::ReadBytes;
using sfx::testing::ScratchFolder;
using sfx::testing::UtBlock;
using sfx::testing::ZipEntrySpec;
using Events = std::vector<std::int32_t>;

class ExtractAllTest : public ::testing::Test {
 protected:
  AnsiText Write(const std::string& bytes, const std::string& name = "archive.zip") {
    sfx::testing::WriteBytes(dir_.Native(name), bytes);
    return dir_.Ansi(name);
  }

  // `stopAfter` counts events from 1: with 1, the handler answers false on the first event, which
  // asks for a stop. The default -1 never equals a size, so the run goes to its end. Clearing
  // `events_` first lets a test run several archives and judge each alone.
  std::int32_t Run(const std::optional<AnsiText>& archive, const std::optional<AnsiText>& target,
                   int stopAfter = -1) {
    events_.clear();
    return ExtractAll(host::RealFileSystem(), archive, target, [&](std::int32_t percent) {
      events_.push_back(percent);
      return static_cast<int>(events_.size()) != stopAfter;
    });
  }

  // Leaves the archive's path in `archive_`, so a test can delete or extract it again. The target
  // is "out" every time, so files from an earlier run in the same test are still there; tests that
  // look for a missing file use names no earlier run wrote.
  std::int32_t RunInto(const std::vector<ZipEntrySpec>& entries, int stopAfter = -1) {
    archive_ = Write(BuildZip(entries));
    return Run(archive_, dir_.Ansi("out"), stopAfter);
  }

  fs::path Out(const std::string& relative) const { return dir_.Native("out/" + relative); }

  ScratchFolder dir_;
  AnsiText archive_;
  std::vector<std::int32_t> events_;
};

TEST_F(ExtractAllTest, ExtractsStoredAndDeflatedFilesIntoTheirFolders) {
  const std::string big(300000, 'z');
  ZipEntrySpec stamped = FileEntry("a/b/c.txt", "deflated text");
  // This file alone carries a Unix time in its extra field, and that time must win over the DOS
  // date. big.txt has no such block and falls back to the DOS fields, where the hour sits from bit
  // 11 up: 12 << 11 is noon.
  stamped.localExtra = UtBlock(1, {1272715200});
  ASSERT_EQ(RunInto({FolderEntry("a/"), FolderEntry("a/b/"), stamped, FileEntry("a/stored.bin", "stored", 0),
                     FileEntry("big.txt", big)}),
            1);
  EXPECT_EQ(ReadBytes(Out("a/b/c.txt")), "deflated text");
  EXPECT_EQ(ReadBytes(Out("a/stored.bin")), "stored");
  EXPECT_EQ(ReadBytes(Out("big.txt")), big);
  EXPECT_EQ(sfx::testing::ProbeWriteTime(Out("a/b/c.txt")), *CalendarToFileTime(UnixTimeToCalendar(1272715200)));
  EXPECT_EQ(sfx::testing::ProbeWriteTime(Out("big.txt")), *DosDateTimeToFileTime(FileEntry("", "").dosDate, 12 << 11));
}

TEST_F(ExtractAllTest, EntriesInflatedWholeOrStreamedWhereverTheirBytesLieComeOutWhole) {
  // Hardly compressible data keeps compressed sizes near the real ones:
  // entries start and end across the reader's 256 KiB blocks, one is larger
  // than a block (streamed), and an empty and a tiny one sit in between.
  std::uint32_t seed = 7;
  const auto noise = [&](std::size_t size) {
    std::string s(size, '\0');
    // The seed lives outside the lambda, so each call continues the sequence and entries of equal
    // size would still differ. The shift takes high bits, since the low bits of such a generator
    // repeat after short cycles and would compress.
    for (char& c : s) c = static_cast<char>((seed = seed * 1103515245 + 12345) >> 23);
    return s;
  };
  std::vector<ZipEntrySpec> entries;
  // The first two entries take about 220000 bytes, so the one of 90000 runs across the first block
  // end at 262144. The one of 300000 exceeds a block by itself.
  for (std::size_t size : {100000u, 120000u, 0u, 90000u, 1u, 300000u, 70000u, 200000u}) {
    // Appended rather than "f" + ...: GCC 12 warns falsely on that form.
    std::string name = "f";
    name += std::to_string(entries.size());
    entries.push_back(FileEntry(name, noise(size)));
  }
  ASSERT_EQ(RunInto(entries), 1);
  for (const ZipEntrySpec& e : entries) EXPECT_EQ(ReadBytes(Out(e.name)), e.data) << e.name;
}

// An allocator with nothing to give, as a fragmented 32-bit address space
// may have no block of tens of megabytes; it counts the requests.
int g_refusedRequests = 0;
void* NothingToGive(std::size_t) {
  ++g_refusedRequests;
  return nullptr;
}

// Every file under `folder`, by its path below it, with its bytes.
std::map<std::string, std::string> FilesUnder(const fs::path& folder) {
  std::map<std::string, std::string> files;
  for (const auto& e : fs::recursive_directory_iterator(folder)) {
    const std::string name = fs::relative(e.path(), folder).generic_string();
    // Folders get a fixed marker instead of content, so an empty folder missing from one side
    // still makes two maps differ.
    files[name] = e.is_regular_file() ? ReadBytes(e.path()) : std::string("(folder)");
  }
  return files;
}

TEST_F(ExtractAllTest, EntriesThatCannotBeHeldWholeStreamWithTheSameResult) {
  std::uint32_t seed = 11;
  const auto noise = [&](std::size_t size) {
    std::string s(size, '\0');
    for (char& c : s) c = static_cast<char>((seed = seed * 1103515245 + 12345) >> 23);
    return s;
  };
  std::string text;
  for (int i = 0; text.size() < 3000000; ++i) text += "line " + std::to_string(i) + " of a log\r\n";
  // Entries that would be inflated whole: compressible and not, some whose
  // compressed bytes the read-ahead block can lend and some it cannot.
  const std::vector<ZipEntrySpec> sound = {FolderEntry("d/"), FileEntry("d/text.txt", text),
                                           FileEntry("d/noise.bin", noise(700000)),
                                           FileEntry("d/small.bin", noise(5000)), FileEntry("stored.bin", "s", 0)};
  std::vector<ZipEntrySpec> damaged = sound;
  damaged.push_back(FileEntry("late.bin", noise(400000)));
  damaged.back().corruptCrc = true;
  // Lies behind the damaged entry, so a run that carried on after the failure would leave a file
  // the other run does not have.
  damaged.push_back(FileEntry("never.txt", "after the damage"));

  for (const auto& [what, entries] : {std::pair{"sound", sound}, std::pair{"damaged", damaged}}) {
    archive_ = Write(BuildZip(entries), std::string(what) + ".zip");
    ExtractFailure plainFailure, refusedFailure;
    ExtractExtras plain;
    plain.failure = &plainFailure;
    ExtractExtras refused;
    refused.failure = &refusedFailure;
    refused.wholeEntryAllocator = &NothingToGive;
    const std::string plainOut = std::string(what) + "-plain", refusedOut = std::string(what) + "-refused";
    const std::int32_t plainResult = ExtractAll(host::RealFileSystem(), archive_, dir_.Ansi(plainOut), nullptr, plain);
    // Reset after the plain run, so the count belongs to the refused run alone.
    g_refusedRequests = 0;
    const std::int32_t refusedResult =
        ExtractAll(host::RealFileSystem(), archive_, dir_.Ansi(refusedOut), nullptr, refused);

    EXPECT_EQ(plainResult, std::string(what) == "sound" ? 1 : 0) << what;
    EXPECT_EQ(refusedResult, plainResult) << what;
    // Both lists hold at least three deflated entries: text, noise and small. Without this check
    // the test would also pass if the allocator were ignored and both runs took the same way.
    EXPECT_GE(g_refusedRequests, 3) << what << ": the whole-entry way was not tried";
    EXPECT_EQ(refusedFailure.entry, plainFailure.entry) << what;
    EXPECT_EQ(refusedFailure.reason, plainFailure.reason) << what;
    EXPECT_EQ(FilesUnder(dir_.Native(refusedOut)), FilesUnder(dir_.Native(plainOut))) << what;
    // Comparing the two trees cannot show an error they share, so one file is also held against
    // its source. Index 2 is d/noise.bin in both lists, as the damaged one only appends.
    EXPECT_EQ(ReadBytes(dir_.Native(refusedOut + "/d/noise.bin")), entries[2].data) << what;
  }
}

TEST_F(ExtractAllTest, AFileWhoseDosDateIsInvalidKeepsTheTimeItWasWrittenAt) {
  ZipEntrySpec zeroed = FileEntry("zeroed.txt", "x");
  zeroed.dosDate = 0;  // day 0: no time at all
  ASSERT_EQ(RunInto({zeroed}), 1);
  // A lower bound well before any present clock, so the test need not read the time itself. It
  // fails if the file gets a time made from the zeroed date.
  const auto year2020 = *CalendarToFileTime({2020, 1, 1, 0, 0, 0, 0});
  EXPECT_GT(sfx::testing::ProbeWriteTime(Out("zeroed.txt")).ticks, year2020.ticks);
}

TEST_F(ExtractAllTest, ShortReadsFromTheArchiveChangeNothing) {
  const std::string big(200000, 'q');
  archive_ = Write(BuildZip({FolderEntry("d/"), FileEntry("d/big.txt", big), FileEntry("d/small.txt", "s", 0)}));
  sfx::testing::AwkwardFileSystem awkward(7);
  // The null progress handler is allowed: the run completes without reporting.
  ASSERT_EQ(ExtractAll(awkward, archive_, dir_.Ansi("out"), nullptr), 1);
  EXPECT_EQ(ReadBytes(Out("d/big.txt")), big);
  EXPECT_EQ(ReadBytes(Out("d/small.txt")), "s");
}

TEST_F(ExtractAllTest, ReportsTruncatedPercentagesThenHundred) {
  // Each finished entry reports its index times 100 over the count, rounded down, and a last 100
  // closes the run. With three entries that is 0, 100 / 3 = 33 and 200 / 3 = 66.
  ASSERT_EQ(RunInto({FileEntry("1", "1"), FileEntry("2", "2"), FileEntry("3", "3"), FileEntry("4", "4")}), 1);
  EXPECT_EQ(events_, (Events{0, 25, 50, 75, 100}));
  ASSERT_EQ(RunInto({FileEntry("1", "1"), FileEntry("2", "2"), FileEntry("3", "3")}), 1);
  EXPECT_EQ(events_, (Events{0, 33, 66, 100}));
}

TEST_F(ExtractAllTest, AnArchiveWithoutEntriesCompletesWithOneEventOfZero) {
  // A local header to pass the header test, then a central directory that
  // lists nothing.
  const std::string full = BuildZip({FileEntry("orphan.txt", "x")});
  // Keeps the local header and its data, and cuts where the first central record begins.
  const std::string local = full.substr(0, full.find("PK\x01\x02"));
  // The end record of an empty archive is 22 bytes. Its first 16, with entry counts and directory
  // size of zero, are kept; the directory offset and the comment length are written anew.
  std::string end = BuildZip({}).substr(0, 16);
  // The offset is four bytes, lowest first, and must equal the bytes in front of the end record: a
  // size of 0x12C would give 2C 01 00 00.
  for (int i = 0; i < 4; ++i) end += static_cast<char>((local.size() >> (8 * i)) & 0xFF);
  end += std::string(2, '\0');
  ASSERT_EQ(Run(Write(local + end), dir_.Ansi("out")), 1);
  EXPECT_EQ(events_, (Events{0}));
  EXPECT_FALSE(fs::exists(Out("orphan.txt")));
}

// An absent argument is turned down before any event. A path that is given but cannot be opened,
// the empty one included, still reports a single 0.
TEST_F(ExtractAllTest, MissingArchiveOrAbsentArgumentGivesMinusOne) {
  EXPECT_EQ(Run(dir_.Ansi("missing.zip"), dir_.Ansi("out")), -1);
  EXPECT_EQ(events_, (Events{0}));
  EXPECT_EQ(Run(std::nullopt, dir_.Ansi("out")), -1);
  EXPECT_TRUE(events_.empty());
  EXPECT_EQ(Run(Write(BuildZip({})), std::nullopt), -1);
  EXPECT_TRUE(events_.empty());
  EXPECT_EQ(Run(AnsiText(), dir_.Ansi("out")), -1);
  EXPECT_EQ(events_, (Events{0}));
}

TEST_F(ExtractAllTest, CreatesSeveralMissingTargetLevels) {
  archive_ = Write(BuildZip({FileEntry("f.txt", "x")}));
  ASSERT_EQ(Run(archive_, dir_.Ansi("one/two/three")), 1);
  EXPECT_EQ(ReadBytes(dir_.Native("one/two/three/f.txt")), "x");
  // By now one/two exists, so this run also covers a path of which only the last level is missing.
  ASSERT_EQ(Run(archive_, dir_.Ansi("one/two/four\\")), 1);  // trailing backslash
  EXPECT_EQ(ReadBytes(dir_.Native("one/two/four/f.txt")), "x");
}

TEST_F(ExtractAllTest, ATargetEndingInATrailByte0x5CStillGetsItsBackslash) {
  // 瞈 is B2 5C in code page 936: its second byte is not a backslash.
  archive_ = Write(BuildZip({FileEntry("f.txt", "x")}));
  // `Ansi` takes code page bytes and `Native` UTF-8, so the same folder is spelled two ways here.
  // If 5C were read as a separator, none would be added and the file name would be glued to the
  // folder's.
  ASSERT_EQ(Run(archive_, dir_.Ansi("\xB2\x5C")), 1);
  EXPECT_EQ(ReadBytes(dir_.Native("\xE7\x9E\x88/f.txt")), "x");
}

struct HeaderCase {
  const char* what;
  std::string bytes;
  bool accepted;
};

// Stored, not deflated, so the data take exactly `size` bytes and the header's size field can be
// set through it.
std::string WithFirstEntry(const std::string& name, std::uint32_t size) {
  ZipEntrySpec e = FileEntry(name, std::string(size, 'x'), 0);
  return BuildZip({e});
}

// Takes the parameter interface alone, because the fixture already derives from `::testing::Test`
// and `TestWithParam` would bring in a second copy of it.
class HeaderTest : public ExtractAllTest, public ::testing::WithParamInterface<HeaderCase> {};

TEST_P(HeaderTest, OffsetTwentyFourDecides) {
  const HeaderCase& c = GetParam();
  EXPECT_EQ(CheckArchiveHeader(host::RealFileSystem(), Write(c.bytes)), c.accepted) << c.what;
}

// The four bytes at offset 24 are the high half of the uncompressed size and the name length, and
// must not all be zero. An empty name with size 10 gives zero; 65536 sets the high half to 1 and
// passes; "app/" passes by its length of 4. The short case has 4 + 27 = 31 bytes, filled with 01
// so that only its length can fail it, and the "MZ" case changes nothing but the signature.
INSTANTIATE_TEST_SUITE_P(
    Table, HeaderTest,
    ::testing::Values(HeaderCase{"a first folder entry of size 0", BuildZip({FolderEntry("app/")}), true},
                      HeaderCase{"a first entry with an empty name", WithFirstEntry("", 10), false},
                      HeaderCase{"an empty name and a size of 64 KiB", WithFirstEntry("", 65536), true},
                      HeaderCase{"an empty archive (no local header)", BuildZip({}), false},
                      HeaderCase{"shorter than 32 bytes", std::string("PK\x03\x04", 4) + std::string(27, '\x01'),
                                 false},
                      HeaderCase{"a wrong signature", "MZ" + WithFirstEntry("a", 1).substr(2), false}),
    sfx::testing::CaseWhat());

TEST_F(ExtractAllTest, ARejectedHeaderEndsWithZeroAndOneEvent) {
  ASSERT_EQ(RunInto({FileEntry("", "x")}), 0);
  EXPECT_EQ(events_, (Events{0}));
  EXPECT_TRUE(fs::is_directory(Out("")));  // the target folder was created first
}

TEST_F(ExtractAllTest, ReplacesReadOnlyAndHiddenFilesAndLeavesEveryFileNormal) {
  fs::create_directory(Out(""));
  sfx::testing::WriteBytes(Out("old.txt"), "old");
  host::RealFileSystem().SetAttributes(dir_.Ansi("out/old.txt"), host::kAttrReadOnly | host::kAttrHidden);
#ifdef _WIN32
  const std::uint32_t before = host::kAttrReadOnly | host::kAttrHidden;
#else
  const std::uint32_t before = host::kAttrReadOnly;  // Linux has no hidden files
#endif
  // Makes sure the attributes took hold; otherwise the run would replace an ordinary file and
  // prove nothing.
  ASSERT_EQ(sfx::testing::ProbeAttributes(Out("old.txt")) & before, before);
  ZipEntrySpec windows = FileEntry("win.txt", "w");
  windows.externalAttributes = 0x21;  // archive and read-only, written on Windows
  ASSERT_EQ(RunInto({FileEntry("old.txt", "new"), windows}), 1);
  EXPECT_EQ(ReadBytes(Out("old.txt")), "new");
  for (const char* name : {"old.txt", "win.txt"}) {
    const std::uint32_t a = sfx::testing::ProbeAttributes(Out(name));
    EXPECT_EQ(a & (host::kAttrReadOnly | host::kAttrHidden | host::kAttrSystem), 0u) << name;
  }
}

TEST_F(ExtractAllTest, AFileWithoutItsFolderEntryFails) {
  ASSERT_EQ(RunInto({FileEntry("first.txt", "1"), FileEntry("nofolder/f.txt", "x")}), 0);
  // The failed entry makes no report of its own, so there is no 50, yet the closing 100 still
  // comes.
  EXPECT_EQ(events_, (Events{0, 100}));
  EXPECT_TRUE(fs::exists(Out("first.txt")));
  EXPECT_FALSE(fs::exists(Out("nofolder")));
}

// The run tells which file operation failed, with the path, so that the
// packer can say why; the result stays the installer's.
TEST_F(ExtractAllTest, AFailureKeepsItsCause) {
  archive_ = Write(BuildZip({FileEntry("first.txt", "1"), FileEntry("nofolder/f.txt", "x")}));
  host::FileStatus cause;
  ExtractExtras extras;
  extras.cause = &cause;
  ASSERT_EQ(ExtractAll(host::RealFileSystem(), archive_, dir_.Ansi("out"), nullptr, extras), 0);
  EXPECT_EQ(cause.failed, host::FileStep::kCreate);
  // The reported path is the one handed to the file system: the entry's forward slash has become a
  // backslash.
  EXPECT_EQ(cause.path, dir_.Ansi("out") + "\\nofolder\\f.txt");
  EXPECT_NE(cause.osError, 0u);

  // Cleared so that what the first run left cannot satisfy the checks on the second.
  cause = {};
  ASSERT_EQ(ExtractAll(host::RealFileSystem(), dir_.Ansi("none.zip"), dir_.Ansi("out"), nullptr, extras), -1);
  EXPECT_EQ(cause.failed, host::FileStep::kOpen);
  EXPECT_EQ(cause.path, dir_.Ansi("none.zip"));
}

TEST_F(ExtractAllTest, TicksAfterEveryEntryAndInsideALongOne) {
  archive_ = Write(BuildZip({FileEntry("a.txt", "1"), FileEntry("big.bin", std::string(300000, 'b'), 0)}));
  std::vector<std::string> seen;
  ExtractExtras extras;
  // Ticks and percentages go into the same list, which is what makes their order visible.
  extras.tick = [&] { seen.push_back("tick"); };
  extras.tickEveryBytes = 100000;
  const auto result = ExtractAll(
      host::RealFileSystem(), archive_, dir_.Ansi("out"),
      [&](std::int32_t percent) {
        seen.push_back(std::to_string(percent));
        return true;
      },
      extras);
  ASSERT_EQ(result, 1);
  // After the first entry's report its tick, then at least one while the
  // long entry is written, before its own report.
  ASSERT_GE(seen.size(), 5u);
  // The third item must be a tick and the third from the end "50", so at least one tick fell
  // inside the long entry. The shortest list that passes is 0, tick, tick, 50, tick, 100.
  EXPECT_EQ(seen[0], "0");
  EXPECT_EQ(seen[1], "tick");
  EXPECT_EQ(seen[2], "tick");
  EXPECT_EQ(seen[seen.size() - 3], "50");
  EXPECT_EQ(seen[seen.size() - 2], "tick");
  EXPECT_EQ(seen.back(), "100");
}

TEST_F(ExtractAllTest, UnderARelativeTargetMissingFoldersAreMadeFromTheCurrentFolder) {
  archive_ = Write(BuildZip({FileEntry("nofolder/deeper/f.txt", "x")}));
  const fs::path before = fs::current_path();
  fs::current_path(dir_.Native(""));
  const std::int32_t result = Run(archive_, AnsiText("rel"));
  // The current folder belongs to the whole process, so it is put back before the assertion, which
  // would leave the function on failure.
  fs::current_path(before);
  ASSERT_EQ(result, 1);
  EXPECT_EQ(ReadBytes(dir_.Native("rel/nofolder/deeper/f.txt")), "x");
}

TEST_F(ExtractAllTest, ATrailingSlashNamesAFolderWhateverItsAttributes) {
  ASSERT_EQ(RunInto({FolderEntry("plain/", 0), FileEntry("plain/f.txt", "x")}), 1);
  EXPECT_TRUE(fs::is_directory(Out("plain")));
  EXPECT_EQ(ReadBytes(Out("plain/f.txt")), "x");
}

TEST_F(ExtractAllTest, AnUnreadableEntryStopsTheRunWithZeroBeforeIt) {
  ZipEntrySpec bzip2 = FileEntry("bzip2.bin", "compressed?");
  bzip2.method = 12;
  ASSERT_EQ(RunInto({FileEntry("1", "1"), FileEntry("2", "2"), bzip2, FileEntry("4", "4")}), 0);
  // Only the two entries ahead of the unreadable one are counted, hence 50 after the second; out
  // of four it would be 25.
  EXPECT_EQ(events_, (Events{0, 50, 100}));
  EXPECT_TRUE(fs::exists(Out("2")));
  EXPECT_FALSE(fs::exists(Out("bzip2.bin")));
  EXPECT_FALSE(fs::exists(Out("4")));
}

TEST_F(ExtractAllTest, DamagedDataIsAFailureNotASuccess) {
  ZipEntrySpec badCrc = FileEntry("crc.txt", "the data do not match their CRC");
  badCrc.corruptCrc = true;
  EXPECT_EQ(RunInto({badCrc}), 0);
  ZipEntrySpec storedBadCrc = FileEntry("crc.bin", "stored", 0);
  storedBadCrc.corruptCrc = true;
  EXPECT_EQ(RunInto({storedBadCrc}), 0);

  // The deflate stream ends after 10 bytes, both headers claim 20.
  ZipEntrySpec shortData = FileEntry("short.txt", std::string(10, 'a'));
  shortData.claimedSize = 20;
  EXPECT_EQ(RunInto({shortData}), 0);
  // And one that runs on past what they claim.
  ZipEntrySpec longData = FileEntry("long.txt", std::string(2000000, 'a'));
  longData.claimedSize = 10;
  EXPECT_EQ(RunInto({longData}), 0);
  // The stream would give 2000000 bytes. The failed file stays on disk, but writing must have
  // stopped early; `file_size` throws if the file is gone.
  EXPECT_LE(fs::file_size(Out("long.txt")), 256u * 1024);
}

TEST_F(ExtractAllTest, NamesThatCouldLeaveTheTargetAreRefused) {
  // A parent step at the start, one that climbs after going down, a root with either slash, and a
  // drive prefix. The harmless first entry shows that the run gets as far as the bad name.
  for (const char* name : {"../evil.txt", "a/../../evil.txt", "/abs.txt", "\\abs.txt", "C:evil.txt"}) {
    ASSERT_EQ(RunInto({FileEntry("ok.txt", "ok"), FileEntry(name, "evil")}), 0) << name;
    EXPECT_EQ(events_, (Events{0, 100})) << name;
  }
  // A zero byte ends the name before the parent components behind it.
  ASSERT_EQ(RunInto({FileEntry(std::string("zero.txt\0/../../evil.txt", 25), "n")}), 1);
  EXPECT_EQ(ReadBytes(Out("zero.txt")), "n");
  // One level above "out" is the scratch folder and two levels above is its parent, so both are
  // searched for the stray file.
  EXPECT_FALSE(fs::exists(dir_.Native("evil.txt")));
  EXPECT_FALSE(fs::exists(fs::path(dir_.Native("")).parent_path() / "evil.txt"));
}

TEST_F(ExtractAllTest, AUtf8FlaggedNameLandsUnderItsRealName) {
  ZipEntrySpec chinese = FileEntry("\xE4\xB8\xAD\xE6\x96\x87/\xE8\xAF\xB4\xE6\x98\x8E.txt", "x");  // 中文/说明.txt
  chinese.flags = 0x800;
  ZipEntrySpec folder = FolderEntry("\xE4\xB8\xAD\xE6\x96\x87/");
  // The folder entry needs the flag as well: its name must convert to the same path as the file's,
  // or the file would find no folder.
  folder.flags = 0x800;
  ASSERT_EQ(RunInto({folder, chinese}), 1);
  EXPECT_EQ(ReadBytes(Out("\xE4\xB8\xAD\xE6\x96\x87/\xE8\xAF\xB4\xE6\x98\x8E.txt")), "x");

  // This character has no form in code page 936, so the name cannot be converted and the entry
  // fails, while the one before it is kept.
  ZipEntrySpec emoji = FileEntry("\xF0\x9F\x98\x80.txt", "x");
  emoji.flags = 0x800;
  ASSERT_EQ(RunInto({FileEntry("1", "1"), emoji}), 0);
  EXPECT_EQ(events_, (Events{0, 100}));
}

// The event for an entry comes after its file is written, so stopping on the first event keeps
// that file. A cancel gives 1 and no closing 100.
TEST_F(ExtractAllTest, ACancelAfterTheFirstEntryLeavesOnlyIt) {
  ASSERT_EQ(RunInto({FileEntry("1", "1"), FileEntry("2", "2"), FileEntry("3", "3")}, 1), 1);
  EXPECT_EQ(events_, (Events{0}));
  EXPECT_TRUE(fs::exists(Out("1")));
  EXPECT_FALSE(fs::exists(Out("2")));
}

TEST_F(ExtractAllTest, TheArchiveCanBeDeletedAfterEveryResult) {
  ZipEntrySpec badCrc = FileEntry("crc.txt", "x");
  badCrc.corruptCrc = true;
  // One run for each way out: completed, failed on a checksum, cancelled (index 2 below), and
  // refused at the header.
  const std::vector<std::vector<ZipEntrySpec>> runs = {
      {FileEntry("1", "1")}, {FileEntry("1", "1"), badCrc}, {FileEntry("1", "1"), FileEntry("2", "2")}, {FileEntry("", "x")}};
  for (std::size_t i = 0; i < runs.size(); ++i) {
    RunInto(runs[i], i == 2 ? 1 : -1);
    // On Windows a file still held open usually cannot be removed, so success there shows that the
    // run closed it. Linux removes open files too, which makes the check weaker there.
    EXPECT_TRUE(host::RealFileSystem().RemoveFile(archive_)) << "run " << i;
  }
  archive_ = Write("PK\x03\x04 not really an archive, but long enough for the header test");
  EXPECT_EQ(Run(archive_, dir_.Ansi("out")), 0);
  EXPECT_TRUE(host::RealFileSystem().RemoveFile(archive_));
}

}  // namespace
}  // namespace sfx::unzip
