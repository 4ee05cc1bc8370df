// Crafted archives, one row each: what the installer makes of them (a run
// that ends with 0) and what the packer says (a refusal naming the fault).
// Rows the installer has no check for are the packer's alone; where the
// packer is not built (the cross-built run) they are skipped.
#include <zlib.h>

#include <cstdio>
#include <string>
#include <vector>

#include "hostile/hostile_scene.h"
#include "support/case_name.h"

namespace sfx {
namespace {

using sfx::testing::BuildZip;
using sfx::testing::RawDeflateWithoutEnd;
using sfx::testing::FileEntry;
using sfx::testing::FolderEntry;
using sfx::testing::ZipEntrySpec;

struct ArchiveCase {
  std::string what;
  std::string zip;
  std::string reason;     // what the packer's refusal holds
  bool installerRefuses;  // false: only the packer checks for it
};

// One stored entry, then `copies` more central records that all point at its
// local header, under names of the same length.
std::string OverlappingEntries(int copies) {
  const std::string zip = BuildZip({FileEntry("a000.txt", std::string(5000, 'x'), 0)});
  const std::size_t central = zip.find("PK\x01\x02");
  const std::size_t end = zip.find("PK\x05\x06");
  const std::string record = zip.substr(central, end - central);
  std::string out = zip.substr(0, end);
  for (int i = 1; i <= copies; ++i) {
    std::string copy = record;
    char digits[4];
    std::snprintf(digits, sizeof digits, "%03d", i);
    copy.replace(46 + 1, 3, digits);
    out += copy;
  }
  std::string eocd = zip.substr(end);
  const auto entries = static_cast<std::uint16_t>(1 + copies);
  const auto size = static_cast<std::uint32_t>(record.size() * entries);
  for (int at : {8, 10}) {
    eocd[at] = static_cast<char>(entries & 0xFF);
    eocd[at + 1] = static_cast<char>(entries >> 8);
  }
  for (int i = 0; i < 4; ++i) eocd[12 + i] = static_cast<char>(size >> (8 * i));
  return out + eocd;
}

ZipEntrySpec Damaged(ZipEntrySpec e, bool corruptCrc, std::uint32_t claimedSize = 0, bool localNameOff = false) {
  e.corruptCrc = corruptCrc;
  e.claimedSize = claimedSize;
  e.localNameLengthOff = localNameOff;
  return e;
}

std::vector<ArchiveCase> Cases() {
  std::string cutDeflate = BuildZip({FileEntry("a.txt", RawDeflateWithoutEnd(std::string(4000, 'c')), 99)});
  cutDeflate[8] = 8;  // the method of the local header and of the central record
  cutDeflate[cutDeflate.find("PK\x01\x02") + 10] = 8;
  std::string lyingOffset = BuildZip({FolderEntry("app/"), FileEntry("app/a.txt", "hello")});
  lyingOffset[lyingOffset.rfind("PK\x05\x06") + 16] -= 4;
  ZipEntrySpec zip64 = FileEntry("a.txt", "x");
  zip64.centralExtra = sfx::testing::ExtraBlock('\x01', '\0', std::string(8, '\x01'));

  std::vector<ArchiveCase> cases = {
      {"a stored entry whose CRC-32 does not match", BuildZip({Damaged(FileEntry("a.txt", "data", 0), true)}),
       "CRC-32", true},
      {"a deflated entry whose CRC-32 does not match",
       BuildZip({Damaged(FileEntry("a.txt", std::string(1000, 'd')), true)}), "CRC-32", true},
      {"an entry claiming more bytes than its data holds",
       BuildZip({Damaged(FileEntry("a.txt", "short"), false, 5000)}), "a.txt", true},
      {"a bomb declared smaller than the data it inflates to",
       BuildZip({Damaged(FileEntry("a.txt", std::string(1 << 20, 'b')), false, 100)}), "longer than its recorded size",
       true},
      {"a deflate stream cut before its last block", cutDeflate, "a.txt", true},
      {"a local header whose name disagrees with its central record",
       BuildZip({Damaged(FileEntry("a.txt", "x"), false, 0, true)}), "local header", true},
      {"a central directory offset that lies", lyingOffset, "", true},
      {"a file and a folder of the same name", BuildZip({FileEntry("a", "x"), FolderEntry("a/")}), "same name", true},
      // Found by the archive-check fuzz target: the packer took "app/." for
      // a file of its own, where Windows resolves it to the folder "app".
      {"a file named after its folder's \".\" part", BuildZip({FolderEntry("app/"), FileEntry("app/.", "x")}),
       "same name", true},
      {"a name starting with a zero byte", BuildZip({FolderEntry("app/"), FileEntry(std::string("\0evil", 5), "x")}),
       "empty", true},
      {"an entry with ZIP64 fields", BuildZip({zip64}), "ZIP64", false},
      {"central records that share one entry's bytes", OverlappingEntries(200), "overlaps", false},
      {"two names that differ only in letter case", BuildZip({FileEntry("A.txt", "x"), FileEntry("a.TXT", "y")}),
       "a.TXT", false},
  };
  // Names Windows cannot create, each beside a folder entry.
  const std::pair<const char*, const char*> names[] = {
      {"a:b.txt", "a name with a colon"},
      {"q?.txt", "a name with a question mark"},
      {"star*.txt", "a name with an asterisk"},
      {"lt<gt>.txt", "a name with angle brackets"},
      {"pipe|.txt", "a name with a bar"},
      {"CON", "a device's name"},
      {"aux.txt", "a device's name with an extension"},
      {"app/nul", "a device's name in a folder"},
      {"COM1", "a numbered port's name"},
      {"lpt9.log", "a numbered printer's name with an extension"},
      {"trail.", "a name with a trailing dot"},
      {"trail ", "a name with a trailing space"},
      {"app./x.txt", "a folder name with a trailing dot"},
      {"tab\t.txt", "a name with a control character"},
  };
  for (const auto& [name, what] : names)
    cases.push_back({what, BuildZip({FolderEntry("app/"), FileEntry(name, "x")}), name, true});
  // Cut anywhere inside its end record: never an empty success.
  const std::string whole = BuildZip({FolderEntry("app/"), FileEntry("app/a.txt", "hello")});
  const std::size_t end = whole.rfind("PK\x05\x06");
  for (std::size_t cut = end; cut < whole.size(); ++cut)
    cases.push_back({"an archive cut " + std::to_string(cut - end) + " bytes into its end record",
                     whole.substr(0, cut), "", true});
  return cases;
}

class HostileArchive : public ::testing::TestWithParam<ArchiveCase> {};

TEST_P(HostileArchive, IsRefused) {
  const ArchiveCase& c = GetParam();
#ifndef SFX_HOSTILE_WITH_PACKER
  if (!c.installerRefuses) GTEST_SKIP() << "only the packer checks for it, and it is not built here";
#endif
  sfx::testing::Scene scene;
  if (c.installerRefuses) {
    EXPECT_EQ(scene.Extract(c.zip), unzip::kExtractFailed);
  }
  sfx::testing::PackerRefuses(scene, c.zip, c.reason);
}

INSTANTIATE_TEST_SUITE_P(Table, HostileArchive, ::testing::ValuesIn(Cases()), sfx::testing::CaseWhat());

// A name holding a zero byte reaches the installer as a zero-terminated
// text, cut there. The packer judges the name so cut, never the bytes after
// it: what would be refused there is never extracted, and the file the
// installer makes is the one the packer's checks of --run look for.
struct ZeroByteCase {
  std::string what;
  std::string zip;
  std::string installed;  // the file the installer makes, below the target
};

class ZeroByteName : public ::testing::TestWithParam<ZeroByteCase> {};

TEST_P(ZeroByteName, IsJudgedByThePackerAsTheInstallerCutsIt) {
  const ZeroByteCase& c = GetParam();
  sfx::testing::Scene scene;
  EXPECT_EQ(scene.Extract(c.zip), unzip::kExtractDone);
  EXPECT_TRUE(std::filesystem::is_regular_file(scene.Out(c.installed)));
#ifdef SFX_HOSTILE_WITH_PACKER
  sfx::testing::WriteBytes(scene.dir.Native("checked.zip"), c.zip);
  EXPECT_EQ(packer::CheckArchiveEntries(scene.dir.Native("checked.zip").string()), "");
  std::string run = c.installed;
  for (char& ch : run)
    if (ch == '/') ch = '\\';
  const auto [code, output] = sfx::testing::RunPacker(
      "build --zip " + sfx::testing::Quoted(scene.dir.Native("checked.zip")) + " --name App --run '" + run +
      "' --block-out " + sfx::testing::Quoted(scene.dir.Native("out.bin")));
  EXPECT_EQ(code, 0) << output;
#endif
}

INSTANTIATE_TEST_SUITE_P(
    Table, ZeroByteName,
    ::testing::Values(
        ZeroByteCase{"a name climbing out only after its zero byte",
                     BuildZip({FolderEntry("app/"), FileEntry(std::string("app/a.exe\0/../../evil.exe", 25), "MZ")}),
                     "app/a.exe"},
        ZeroByteCase{"a name too long only after its zero byte",
                     BuildZip({FileEntry(std::string("a.exe\0", 6) + std::string(300, 'x'), "MZ")}), "a.exe"},
        ZeroByteCase{"a program name with more after its zero byte",
                     BuildZip({FileEntry(std::string("app.exe\0.txt", 12), "MZ")}), "app.exe"}),
    sfx::testing::CaseWhat());

TEST(HostileArchiveName, ThatIsNoCodePage936TextFailsWhateverTheTargetIsCalled) {
  const std::string zip = BuildZip({FileEntry("\x80\xFF.txt", "x")});
  for (const char* target : {"out", "\xD6\xD0\xCE\xC4" /* 中文 */}) {
    SCOPED_TRACE(target);
    sfx::testing::Scene scene;
    EXPECT_EQ(scene.Extract(zip, target), unzip::kExtractFailed);
  }
}

}  // namespace
}  // namespace sfx
