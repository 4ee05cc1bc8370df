// Crafted solid sections, one row each: the installer's extraction over
// them ends with 0 (or never starts), nothing lands outside the target, and
// the decoder never allocates what a header merely claims.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "support/case_name.h"
#include "support/solid_builder.h"
#include "support/zip_builder.h"
#include "unzip/extract_all.h"
#include "unzip/scratch_folder.h"
#include "unzip/solid_file_system.h"
#include "unzip/solid_layout.h"
#include "text/byte_buffer.h"

namespace sfx {
namespace {

using sfx::testing::BuildSolidSection;
using sfx::testing::BuildZip;
using sfx::testing::FileEntry;
using sfx::testing::FolderEntry;
using sfx::testing::SolidParts;

// An empty `problem` is found in whatever text there is, so such a row checks the result and the
// folder but not the message.
struct SolidCase {
  std::string what;
  // Made when the case runs: listing the cases encodes nothing.
  std::function<std::string()> section;
  std::string problem;  // what the decoder says, when it is the one refusing
};

// Gives the same bytes on each run, with a changing number in each line so that the lines differ.
// Text(20) is the 18 bytes of "0 installed words" with its newline, then "79" from the start of
// the next line.
std::string Text(std::size_t size) {
  std::string out;
  for (int i = 0; out.size() < size; ++i) out += std::to_string(i * 7919) + " installed words\n";
  return out.substr(0, size);
}

// The base for most rows: a folder and two files, 200 KiB of text in all. The text holds no "PK",
// so a search for a ZIP signature finds real records and not file contents.
std::string Tree() {
  return BuildZip({FolderEntry("app/"), FileEntry("app/a.txt", Text(120 * 1024), 0),
                   FileEntry("app/b.txt", Text(80 * 1024), 0)});
}

// Three large entries whose central records name them last to first: the
// reader goes back over 700 KiB twice.
std::string OutOfOrder() {
  const std::string zip = BuildZip({FileEntry("a.bin", Text(700 * 1024), 0), FileEntry("b.bin", Text(700 * 1024), 0),
                                    FileEntry("c.bin", Text(700 * 1024), 0)});
  const std::size_t first = zip.find("PK\x01\x02");
  // Starts four bytes on, past the signature just found, or the same record would be found again.
  const std::size_t second = zip.find("PK\x01\x02", first + 4);
  const std::size_t third = zip.find("PK\x01\x02", second + 4);
  const std::size_t end = zip.rfind("PK\x05\x06");
  // The records change places but keep their bytes, so each still holds the right local header
  // offset, and the directory's size and start still match the end record. The order is the one
  // thing wrong: c.bin, b.bin, a.bin.
  return zip.substr(0, first) + zip.substr(third, end - third) + zip.substr(second, third - second) +
         zip.substr(first, second - first) + zip.substr(end);
}

// Starts from the default parts, so a row states just what it changes.
SolidParts With(void (*change)(SolidParts&)) {
  SolidParts parts;
  change(parts);
  return parts;
}

std::string Corrupted() {
  std::string section = BuildSolidSection(Tree());
  // Changed after the section is built, so the header still describes the undamaged stream. XOR
  // with a nonzero value cannot leave the byte as it was.
  section[section.size() - 2000] ^= 0x55;
  return section;
}

// The offset takes bytes 42 to 45 of a central record, lowest byte first. 7F in byte 45 makes it
// at least 2,130,706,432, whatever the other three hold. The ZIP is changed before the section is
// built from it.
std::string PastTheStream() {
  std::string zip = Tree();
  // The first central record's local header offset, far past the ZIP.
  zip[zip.find("PK\x01\x02") + 45] = '\x7F';
  return BuildSolidSection(zip);
}

// The copy records, one string each.
std::vector<std::string> Records(const std::string& copies) {
  std::vector<std::string> out;
  for (std::size_t at = 0; at + 8 <= copies.size();) {
    // A record is eight bytes and then as many as its second four-byte number says: a length of 39
    // makes a record of 47 bytes. Fewer than eight bytes left at the end are dropped.
    const std::size_t length = 8 + sfx::text::ReadLe32(copies, at + 4);
    out.push_back(copies.substr(at, length));
    at += length;
  }
  return out;
}

// Undoes Records for a table that ends on a record's boundary, so a row can move whole records and
// leave their lengths right.
std::string Joined(const std::vector<std::string>& records) {
  std::string out;
  for (const auto& r : records) out += r;
  return out;
}

// Keeps just the function pointer and builds the section when called. The rows' lambdas must
// capture nothing, or they would not convert to that pointer.
std::function<std::string()> Made(void (*change)(SolidParts&)) {
  return [change] { return BuildSolidSection(Tree(), With(change)); };
}

// Rows that call WriteSolidLayout themselves give a header and two bytes after it, enough where
// the sizes claimed already run past the section. The second dictionary row claims 67,108,865
// bytes, one more than 64 MiB.
std::vector<SolidCase> Cases() {
  return {
      {"a stream cut short by one byte", Made([](SolidParts& s) { s.cutStream = 1; }), "cut short"},
      {"a stream cut in half", Made([](SolidParts& s) { s.cutStream = 3000; }), ""},
      {"a stream with a changed byte", Corrupted, ""},
      {"a stream that decodes to more than the tail says", Made([](SolidParts& s) { s.decodedExtra = "more bytes"; }),
       "more than the tail"},
      {"a stream that decodes to less than the tail says", Made([](SolidParts& s) { s.decodedShort = 10; }), ""},
      {"bytes after the stream's end", Made([](SolidParts& s) { s.afterStream = "trailing"; }), "follow the end"},
      {"a dictionary of 1 GiB claimed", Made([](SolidParts& s) { s.claimedDictionary = 1u << 30; }), "dictionary"},
      {"a dictionary of 64 MiB and one byte claimed",
       Made([](SolidParts& s) { s.claimedDictionary = (64u << 20) + 1; }), "dictionary"},
      {"a dictionary smaller than the stream reaches back", Made([](SolidParts& s) { s.claimedDictionary = 4096; }),
       ""},
      // The stream's parts.
      {"a part that decodes to more than the table says", Made([](SolidParts& s) {
         // Two parts, so that the table has a second entry, at byte 8, to take what the first one
         // loses.
         s.partCount = 2;
         s.changePartTable = [](std::string& t) {
           // Takes one from the first part's decoded size and gives it to the second. Unless a low
           // byte wraps, the sum stays right, so the mismatch shows when the first part is decoded
           // and not when the table is added up.
           t[0] = static_cast<char>(t[0] - 1);
           t[8] = static_cast<char>(t[8] + 1);
         };
       }),
       "more than the tail"},
      {"parts longer together than the stream", Made([](SolidParts& s) {
         s.partCount = 2;
         // Byte 4 is the lowest of the first part's length in the stream. One more there and the
         // parts no longer add up to the stream's size, with the decoded sizes left as they were.
         s.changePartTable = [](std::string& t) { t[4] = static_cast<char>(t[4] + 1); };
       }),
       "disagree"},
      {"an empty part", Made([](SolidParts& s) { s.changePartTable = [](std::string& t) { t += std::string(8, '\0'); }; }),
       "empty"},
      {"65 parts", Made([](SolidParts& s) { s.partCount = 65; }), "over the limit"},
      {"a part table running past the section",
       [] { return sfx::unzip::WriteSolidLayout({2, 1 << 20, 100, 22, 0, 64}) + "PK"; }, "past the section"},
      {"an unknown layout", Made([](SolidParts& s) { s.version = 4; }), "unknown"},
      {"the earlier layout without local header copies", Made([](SolidParts& s) { s.version = 1; }),
       "build it again"},
      {"a stream size that disagrees with the end record",
       Made([](SolidParts& s) { s.claimedStreamedSize = 1000; }), "disagree"},
      {"a plain tail that starts after the central directory", Made([](SolidParts& s) { s.tailSize = 22; }),
       "inside the stream"},
      {"a tail longer than the section",
       [] { return sfx::unzip::WriteSolidLayout({2, 1 << 20, 100, 5000, 0, 1}) + "PK"; }, "past"},
      {"a header cut short", [] { return std::string("\x02\0\0\0", 4); }, "header"},
      {"a header cut short before its filter chain",
       [] { return sfx::unzip::WriteSolidLayout({3, 1 << 20, 100, 22, 0, 1}).substr(0, 24) + "PK"; }, "header"},
      {"an unknown filter chain", Made([](SolidParts& s) { s.claimedFilter = 2; }), "filter chain 2 is unknown"},
      // The copies and the tail, packed: decoded whole before anything else,
      // to exactly the bytes the header gives them.
      {"packed copies and tail cut short",
       Made([](SolidParts& s) { s.changePacked = [](std::string& p) { p.resize(p.size() - 3); }; }), "cut short"},
      {"packed copies and tail with a changed byte",
       Made([](SolidParts& s) { s.changePacked = [](std::string& p) { p[p.size() / 2] ^= 0x55; }; }),
       "local header copies and tail"},
      {"packed copies and tail that decode to more than the header says",
       Made([](SolidParts& s) { s.packedExtra = "more"; }), "more than the header says"},
      {"packed copies and tail that decode to fewer bytes than the header says",
       Made([](SolidParts& s) { s.packedShort = 1; }), "fewer bytes"},
      {"packed copies and tail that end before their packed bytes",
       Made([](SolidParts& s) { s.changePacked = [](std::string& p) { p += "more"; }; }), "end before"},
      {"packed copies and tail running past the section",
       [] { return sfx::unzip::WriteSolidLayout({3, 1 << 20, 100, 5000, 0, 1, 0, 1 << 20}) + "PK"; }, "past"},
      {"packed copies and tail sized as none",
       [] { return sfx::unzip::WriteSolidLayout({3, 1 << 20, 100, 5000, 0, 1, 0, 0}) + "PK"; }, "empty"},
      // The copies: the counting trusts them only until the stream passes.
      {"a local header copy that disagrees with the stream",
       Made([](SolidParts& s) { s.changeCopies = [](std::string& c) { c[c.rfind("b.txt")] = 'c'; }; }),
       "disagrees with its stream"},
      {"local header copies out of order", Made([](SolidParts& s) {
         s.changeCopies = [](std::string& c) {
           auto records = Records(c);
           // Whole records change places, each with its own offset and length, so nothing but
           // their order is wrong.
           std::swap(records[0], records[1]);
           c = Joined(records);
         };
       }),
       "out of order"},
      {"a plain copy table running past the section", Made([](SolidParts& s) {
         // Layout 2 is the one with a plain copy table. The 16,777,216 bytes claimed for it are
         // far more than a section made from 200 KiB of text can hold.
         s.version = 2;
         s.claimedCopiesSize = 1u << 24;
       }),
       "past the section"},
      {"a copy table cut inside a record",
       Made([](SolidParts& s) { s.changeCopies = [](std::string& c) { c += "abc"; }; }), "cut short"},
      {"a copy longer than the table", Made([](SolidParts& s) {
         // Byte 5 of the last record is the second byte of its length, so 01 there adds 256 to a
         // short one: 39 would become 295. The last record is used because nothing follows it to
         // make up the difference.
         s.changeCopies = [](std::string& c) { c[c.size() - Records(c).back().size() + 5] = '\x01'; };
       }),
       "runs past the copies"},
      {"a copy of a header past the stream", Made([](SolidParts& s) {
         // Byte 3 is the top byte of the last record's offset, which becomes at least
         // 2,130,706,432. In the last record the offsets still rise, so the order is not what gets
         // refused.
         s.changeCopies = [](std::string& c) { c[c.size() - Records(c).back().size() + 3] = '\x7F'; };
       }),
       "past the stream"},
      {"central records out of order", [] { return BuildSolidSection(OutOfOrder()); }, "second time"},
      {"a local header offset past the stream", PastTheStream, ""},
  };
}

class HostileSolid : public ::testing::TestWithParam<SolidCase> {};

// The section is written to disk and extracted through SolidFileSystem under its own path. The
// result and the decoder's message are checked, then the folder is listed for strays.
TEST_P(HostileSolid, IsRefused) {
  const SolidCase& c = GetParam();
  testing::ScratchFolder dir;
  const std::string section = c.section();
  // A builder that gave nothing would leave an empty file, which could be refused for a reason
  // other than the row's.
  ASSERT_FALSE(section.empty());
  testing::WriteBytes(dir.Native("setup.solid"), section);
  unzip::SolidFileSystem solid(host::RealFileSystem(), dir.Ansi("setup.solid"));
  // The callback agrees to go on each time, so the failure cannot come from a cancelled
  // extraction.
  const std::int32_t result =
      unzip::ExtractAll(solid, dir.Ansi("setup.solid"), dir.Ansi("out"), [](std::int32_t) { return true; });
  EXPECT_EQ(result, unzip::kExtractFailed);
  EXPECT_NE(solid.problem().find(c.problem), std::string::npos) << solid.problem();
  // Nothing beside the section and the target.
  for (const auto& e : std::filesystem::directory_iterator(dir.Native("")))
    EXPECT_TRUE(e.path().filename() == "setup.solid" || e.path().filename() == "out") << e.path();
}

// Cases() runs when the tests are registered, before the first row does, which is why the rows
// hold functions rather than finished sections.
INSTANTIATE_TEST_SUITE_P(Table, HostileSolid, ::testing::ValuesIn(Cases()), sfx::testing::CaseWhat());

}  // namespace
}  // namespace sfx
