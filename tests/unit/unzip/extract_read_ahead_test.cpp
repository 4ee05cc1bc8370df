// Reading and inflating entries ahead on a second thread, and inflating
// large entries into their files mapped, must change nothing a run leaves
// behind: each case runs once on the caller's thread alone with mapping
// refused (every large entry streams), once alone with mapping and once
// with a thread to read ahead on, and the three must agree on the result,
// the events, the entry that failed and why, the file operation behind it,
// and every file and folder left on disk with its content, attributes and
// time.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "host/threads.h"
#include "support/case_name.h"
#include "support/zip_builder.h"
#include "unzip/extract_all.h"
#include "unzip/mapped_inflate.h"
#include "unzip/mapping_file_system.h"
#include "unzip/scratch_folder.h"

namespace sfx::unzip {
namespace {

namespace fs = std::filesystem;
using sfx::testing::BuildZip;
using sfx::testing::FileEntry;
using sfx::testing::FolderEntry;
using sfx::testing::ZipEntrySpec;

std::string Noise(std::size_t size, std::uint32_t seed) {
  std::string s(size, '\0');
  for (char& c : s) c = static_cast<char>((seed = seed * 1103515245 + 12345) >> 23);
  return s;
}

ZipEntrySpec Damaged(ZipEntrySpec e, bool crc, std::uint32_t claimed = 0) {
  e.corruptCrc = crc;
  e.claimedSize = claimed;
  return e;
}

ZipEntrySpec Method(ZipEntrySpec e, std::uint16_t method) {
  e.method = method;
  return e;
}

void* NothingToGive(std::size_t) { return nullptr; }

std::string Log(std::size_t size) {
  std::string s;
  s.reserve(size + 32);
  for (int i = 0; s.size() < size; ++i) s += "line " + std::to_string(i) + " of a log\r\n";
  s.resize(size);
  return s;
}

// Past the 32 MiB held in memory: inflated into its file mapped.
constexpr std::uint32_t kLarge = 33u << 20;

struct Case {
  const char* name;
  std::vector<ZipEntrySpec> entries;
  int stopAfter = -1;  // the event whose handler says stop
  // A read-only file is already where this entry goes.
  const char* readOnlyThere = nullptr;
  bool noMemory = false;
  // Entries made when the case runs (large ones), in place of `entries`.
  std::function<std::vector<ZipEntrySpec>()> make = nullptr;
  // Files written through a mapping in a run that maps.
  int mapped = 0;
  // The entry of this name holds a raw deflate stream stored as method 99,
  // marked deflated once the archive is built.
  const char* markDeflated = nullptr;
};
void PrintTo(const Case& c, std::ostream* os) { *os << c.name; }

std::vector<Case> Cases() {
  const std::string log = [] {
    std::string s;
    for (int i = 0; s.size() < 2000000; ++i) s += "line " + std::to_string(i) + " of a log\r\n";
    return s;
  }();
  const std::vector<ZipEntrySpec> sound = {
      FolderEntry("d/"),         FileEntry("d/log.txt", log),      FileEntry("d/noise.bin", Noise(700000, 3)),
      FileEntry("d/empty", ""),  FileEntry("d/stored.bin", Noise(300000, 5), 0),
      FolderEntry("d/e/"),       FileEntry("d/e/small.txt", "small"), FileEntry("last.txt", "z", 0)};
  auto with = [sound](std::size_t at, ZipEntrySpec e) {
    std::vector<ZipEntrySpec> v = sound;
    v.insert(v.begin() + static_cast<std::ptrdiff_t>(at), std::move(e));
    return v;
  };
  std::vector<Case> cases = {
      {"sound entries of every kind", sound},
      {"a deflated entry with a wrong CRC", with(3, Damaged(FileEntry("d/bad.bin", Noise(90000, 7)), true))},
      {"a stored entry with a wrong CRC", with(3, Damaged(FileEntry("d/bad.bin", Noise(90000, 7), 0), true))},
      {"a deflate stream shorter than its size", with(2, Damaged(FileEntry("d/short.txt", std::string(10, 'a')), false, 20))},
      {"a deflate stream longer than its size", with(2, Damaged(FileEntry("d/long.txt", std::string(2000000, 'a')), false, 10))},
      {"an unsupported method mid-walk", with(4, Method(FileEntry("d/bzip2.bin", "compressed?"), 12))},
      {"a file without its folder", with(5, FileEntry("nofolder/f.txt", "x"))},
      {"a name that climbs out", with(5, FileEntry("../evil.txt", "evil"))},
      {"a cancel after the third event", sound, 3},
      {"a cancel after the last file", sound, 8},
      {"a read-only file is replaced", sound, -1, "d/log.txt"},
      {"no memory for whole entries", with(3, Damaged(FileEntry("d/bad.bin", Noise(90000, 7)), true)), -1, nullptr, true},
  };
  // Past what is held in memory: this one is inflated into its file
  // mapped, on the caller's thread, while the thread waits. Made when the
  // case runs, as every large one: listing the cases stays quick.
  const auto large = [with](bool damageAfter) {
    std::vector<ZipEntrySpec> v = with(2, FileEntry("d/large.bin", std::string(33u << 20, 'L') + Noise(1000, 9)));
    if (damageAfter) v.insert(v.begin() + 3, Damaged(FileEntry("d/after.bin", "after the large one"), true));
    return v;
  };
  cases.push_back({"an entry too large to hold between others", {}});
  cases.back().make = [large] { return large(false); };
  cases.back().mapped = 1;
  cases.push_back({"damage right after a large entry", {}});
  cases.back().make = [large] { return large(true); };
  cases.back().mapped = 1;

  // Each large case damages the entry, or the way its file is written, and
  // must leave what streaming it leaves.
  struct LargeCase {
    const char* name;
    std::function<ZipEntrySpec()> entry;
    const char* readOnlyThere = nullptr;
    const char* markDeflated = nullptr;
  };
  const LargeCase largeCases[] = {
      {"a large entry with a wrong CRC", [] { return Damaged(FileEntry("d/big.log", Log(kLarge)), true); }},
      {"a large deflate stream shorter than its size",
       [] { return Damaged(FileEntry("d/big.log", Log(kLarge)), false, kLarge + 4096); }},
      {"a large deflate stream longer than its size",
       [] { return Damaged(FileEntry("d/big.log", Log(kLarge)), false, kLarge - (1u << 19)); }},
      {"a large deflate stream cut before its end",
       [] {
         return Damaged(FileEntry("d/cut.log", sfx::testing::RawDeflateWithoutEnd(Log(kLarge)), 99), false, kLarge);
       },
       nullptr, "d/cut.log"},
      // Made on Windows: created read-only, in place of a read-only file.
      {"a large read-only entry replaces a read-only file",
       [] {
         ZipEntrySpec e = FileEntry("d/big.log", Log(kLarge));
         e.externalAttributes = 0x21;  // read-only and archive, as Windows writes them
         return e;
       },
       "d/big.log"},
  };
  for (const LargeCase& l : largeCases) {
    Case c{l.name, {}, -1, l.readOnlyThere};
    c.make = [with, entry = l.entry] { return with(2, entry()); };
    c.mapped = 1;
    c.markDeflated = l.markDeflated;
    cases.push_back(std::move(c));
  }
  return cases;
}

std::string WrittenAt(host::FileTime t, host::FileTime now) {
  return t.ticks >= now.ticks ? std::string("when written") : std::to_string(t.ticks);
}

// A file whose data failed keeps the time it was written at, not its
// entry's: any time from `now` on reads as that.
std::map<std::string, std::string> Tree(const fs::path& folder, host::FileTime now) {
  std::map<std::string, std::string> tree;
  if (!fs::exists(folder)) return tree;
  for (const auto& e : fs::recursive_directory_iterator(folder)) {
    const std::string name = fs::relative(e.path(), folder).generic_string();
    if (!e.is_regular_file()) {
      tree[name] = "(folder)";
      continue;
    }
    // Size and a digest: a difference deep in a large file shows, without
    // the test printing megabytes.
    const std::string bytes = sfx::testing::ReadBytes(e.path());
    tree[name] = std::to_string(bytes.size()) + " bytes, digest " + std::to_string(std::hash<std::string>{}(bytes)) +
                 ", attributes " +
                 std::to_string(sfx::testing::ProbeAttributes(e.path())) + ", written " +
                 WrittenAt(sfx::testing::ProbeWriteTime(e.path()), now);
  }
  return tree;
}

struct Outcome {
  std::int32_t result = 0;
  std::vector<std::int32_t> events;
  ExtractFailure failure;
  host::FileStatus cause;
  std::map<std::string, std::string> tree;
  int mapped = 0;
};

class ReadAheadTest : public ::testing::TestWithParam<Case> {
 protected:
  Outcome Run(const AnsiText& archive, const std::string& target, host::Threads* threads, bool mapping) {
    const Case& c = GetParam();
    if (c.readOnlyThere) {
      fs::create_directories(dir_.Native(target + "/" + c.readOnlyThere).parent_path());
      sfx::testing::WriteBytes(dir_.Native(target + "/" + c.readOnlyThere), "old");
      host::RealFileSystem().SetAttributes(dir_.Ansi(target + "/" + c.readOnlyThere), host::kAttrReadOnly);
    }
    Outcome o;
    ExtractExtras extras;
    extras.failure = &o.failure;
    extras.cause = &o.cause;
    extras.threads = threads;
    if (c.noMemory) extras.wholeEntryAllocator = &NothingToGive;
    sfx::testing::MappingFileSystem files(mapping);
    o.result = ExtractAll(
        files, archive, dir_.Ansi(target),
        [&](std::int32_t percent) {
          o.events.push_back(percent);
          return static_cast<int>(o.events.size()) != c.stopAfter;
        },
        extras);
    // The cause names the target it ran in; the rest of it must agree.
    const AnsiText prefix = dir_.Ansi(target);
    if (o.cause.path.rfind(prefix, 0) == 0) o.cause.path.replace(0, prefix.size(), "<target>");
    o.tree = Tree(dir_.Native(target), now_);
    o.mapped = files.mappedForWriting;
    return o;
  }

  void SetUp() override {
    sfx::testing::WriteBytes(dir_.Native("now"), "");
    now_ = sfx::testing::ProbeWriteTime(dir_.Native("now"));
  }

  sfx::testing::ScratchFolder dir_;
  host::FileTime now_;
};

// The method fields of the entry named `name`, in its local header and its
// central record, say deflated.
void MarkDeflated(std::string& zip, const std::string& name) {
  zip[zip.find(name) - 30 + 8] = 8;
  zip[zip.rfind(name) - 46 + 10] = 8;
}

TEST_P(ReadAheadTest, LeavesWhatExtractingOnOneThreadLeaves) {
  const Case& c = GetParam();
  const AnsiText archive = dir_.Ansi("archive.zip");
  std::string zip = BuildZip(c.make ? c.make() : c.entries);
  if (c.markDeflated) MarkDeflated(zip, c.markDeflated);
  sfx::testing::WriteBytes(dir_.Native("archive.zip"), zip);
  zip = {};
  const Outcome alone = Run(archive, "alone", nullptr, false);
  EXPECT_EQ(alone.mapped, 0);
  const std::pair<const char*, host::Threads*> runs[] = {{"mapped", nullptr}, {"ahead", &host::RealThreads()}};
  for (const auto& [target, threads] : runs) {
    SCOPED_TRACE(target);
    const Outcome other = Run(archive, target, threads, true);
    EXPECT_EQ(other.result, alone.result);
    EXPECT_EQ(other.events, alone.events);
    EXPECT_EQ(other.failure.entry, alone.failure.entry);
    EXPECT_EQ(other.failure.reason, alone.failure.reason);
    EXPECT_EQ(other.cause.failed, alone.cause.failed);
    EXPECT_EQ(other.cause.path, alone.cause.path);
    EXPECT_EQ(other.tree, alone.tree);
    // A 32-bit process streams every large entry.
    EXPECT_EQ(other.mapped, kMappedEntryMax > 0 ? c.mapped : 0);
  }
  // The archive is closed whatever the way out.
  EXPECT_TRUE(host::RealFileSystem().RemoveFile(archive));
}

INSTANTIATE_TEST_SUITE_P(Cases, ReadAheadTest, ::testing::ValuesIn(Cases()),
                         [](const auto& info) { return sfx::testing::Sentence(info.param.name); });

}  // namespace
}  // namespace sfx::unzip
