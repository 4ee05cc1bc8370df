/*
 * Checks the code that reads ZIP metadata: locating the end record, walking extra-field blocks,
 * mapping external attributes to Windows ones and turning stored names into installed ones. Small
 * helpers build the raw bytes, with lengths that may disagree with the data, so that truncated
 * input can be written as a table row. Parameterized tests take a row's input and compare the
 * outcome it expects; tests that look at a whole extra field or a round trip stand alone. No state
 * passes from one test to another.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/case_name.h"
#include "zip/end_record.h"
#include "zip/entry_attributes.h"
#include "zip/entry_name.h"
#include "zip/extra_field.h"
#include "zip/zip_format.h"

namespace sfx::zip {
namespace {

// The fixed part is 22 bytes: the signature, four 16-bit fields, two 32-bit fields and the 16-bit
// comment length. `commentLength` is separate from `comment` so that a row can announce 5 bytes
// and supply 3. The directory size counts 46 bytes an entry, the fixed size of a central header.
std::string EndRecordBytes(std::uint16_t entries, std::uint32_t directoryOffset, const std::string& comment,
                           std::uint16_t commentLength) {
  std::string r;
  text::AppendLe32(r, kEndRecordSignature);
  text::AppendLe16(r, 0);
  text::AppendLe16(r, 0);
  text::AppendLe16(r, entries);
  text::AppendLe16(r, entries);
  text::AppendLe32(r, 46u * entries);
  text::AppendLe32(r, directoryOffset);
  text::AppendLe16(r, commentLength);
  return r + comment;
}

// Four signature bytes and 16 zero bytes make up the 20 bytes of a locator, which is why the row
// that starts with one expects its end record at 20.
std::string Zip64Locator() {
  std::string l;
  text::AppendLe32(l, kZip64EndLocatorSignature);
  return l + std::string(16, '\0');
}

// The fields after `found` are compared only when a record is expected; in the other rows they are
// fillers.
struct EndCase {
  const char* what;
  std::string tail;
  bool found;
  std::size_t at;
  bool complete;
  std::uint16_t entries;
  bool zip64;
};

class EndRecordSearch : public ::testing::TestWithParam<EndCase> {};

// ASSERT_EQ leaves the test on a mismatch, so the early return is reached only when both sides
// agree that there is no record, and the dereferences after it have one.
TEST_P(EndRecordSearch, TakesTheLastSignatureAsMinizipDoes) {
  const EndCase& c = GetParam();
  const auto record = FindEndRecord(c.tail);
  ASSERT_EQ(record.has_value(), c.found);
  if (!record) return;
  EXPECT_EQ(record->at, c.at);
  EXPECT_EQ(record->complete, c.complete);
  EXPECT_EQ(record->entries, c.entries);
  EXPECT_EQ(record->zip64Locator, c.zip64);
}

// A comment holding the signature bytes makes a second candidate at 22, right after the fixed
// part. With just 4 bytes left it is incomplete and reports 0 entries. The row cut to 21 of 22
// bytes likewise reports 0, whereas a comment of 3 bytes out of 5 still yields the entry count,
// because the fixed part is whole.
INSTANTIATE_TEST_SUITE_P(
    Table, EndRecordSearch,
    ::testing::Values(
        EndCase{"a record alone", EndRecordBytes(3, 100, "", 0), true, 0, true, 3, false},
        EndCase{"after other bytes", "data" + EndRecordBytes(2, 4, "", 0), true, 4, true, 2, false},
        EndCase{"with its comment", "xx" + EndRecordBytes(1, 2, "hello", 5), true, 2, true, 1, false},
        EndCase{"a comment shorter than announced", EndRecordBytes(1, 0, "hel", 5), true, 0, false, 1, false},
        EndCase{"a signature inside the comment wins", EndRecordBytes(1, 0, "PK\x05\x06", 4), true, 22, false, 0,
                false},
        EndCase{"a record cut short is still the one found", EndRecordBytes(1, 0, "", 0).substr(0, 21), true, 0,
                false, 0, false},
        EndCase{"no signature", std::string(100, 'x'), false, 0, false, 0, false},
        EndCase{"nothing at all", "", false, 0, false, 0, false},
        EndCase{"a ZIP64 locator before it", Zip64Locator() + EndRecordBytes(0xFFFF, 0xFFFFFFFF, "", 0), true, 20,
                true, 0xFFFF, true}),
    sfx::testing::CaseWhat());

// A block is a 16-bit id, a 16-bit length and the data. `declared` is written as the length
// without being checked, so a value above data.size() makes a block that is cut short.
std::string Block(std::uint16_t id, const std::string& data, std::size_t declared) {
  std::string b;
  text::AppendLe16(b, id);
  text::AppendLe16(b, static_cast<std::uint16_t>(declared));
  return b + data;
}
std::string Block(std::uint16_t id, const std::string& data) { return Block(id, data, data.size()); }

// A negative time goes through the unsigned cast as two's complement: -3 becomes 0xFFFFFFFD,
// stored as FD FF FF FF.
std::string UnixTime(std::int32_t t) {
  std::string s;
  text::AppendLe32(s, static_cast<std::uint32_t>(t));
  return s;
}

TEST(ExtraField, WalksEveryBlockAndStopsAtOneCutShort) {
  // The third block announces 9 bytes but 7 remain: its own "xyz" and the 4 header bytes of the
  // block behind it.
  const std::string field = Block(0x7875, "abc") + Block(kExtraZip64, "") + Block(0x1234, "xyz", 9) + Block(1, "");
  std::vector<std::uint16_t> ids;
  std::vector<std::string> data;
  std::vector<bool> cut;
  ForEachExtraBlock(field, [&](const ExtraBlock& b) {
    ids.push_back(b.id);
    data.emplace_back(b.data);
    cut.push_back(b.cut);
    return true;
  });
  // The cut block swallows what follows it: the last block is its data.
  EXPECT_EQ(ids, (std::vector<std::uint16_t>{0x7875, 1, 0x1234}));
  EXPECT_EQ(data, (std::vector<std::string>{"abc", "", "xyz" + Block(1, "")}));
  EXPECT_EQ(cut, (std::vector<bool>{false, false, true}));
}

TEST(ExtraField, VisitsNoHeaderThatRunsPastTheField) {
  int visits = 0;
  // Three bytes follow the first block, one less than a header takes, so they cannot be read as a
  // block. The comma expression counts the visit, then returns true so that the walk would go on.
  ForEachExtraBlock(Block(0x5455, "") + "UT\x01", [&](const ExtraBlock&) { return ++visits, true; });
  EXPECT_EQ(visits, 1);
}

struct TimestampCase {
  const char* what;
  std::string field;
  bool found;
  // An empty optional means the block does not hold that time, which is different from a time of
  // 0.
  std::optional<std::int32_t> modified, accessed, created;
};

class Timestamps : public ::testing::TestWithParam<TimestampCase> {};

TEST_P(Timestamps, ReadOnlyWhatTheFirstBlockHolds) {
  const TimestampCase& c = GetParam();
  const auto t = ReadExtendedTimestamp(c.field);
  ASSERT_EQ(t.has_value(), c.found);
  if (!t) return;
  EXPECT_EQ(t->modified, c.modified);
  EXPECT_EQ(t->accessed, c.accessed);
  EXPECT_EQ(t->created, c.created);
}

// The first data byte holds flags: 1 for the modification time, 2 for access, 4 for creation; the
// times present follow in that order. So 4 alone puts the creation time right behind the flags.
// The cut row announces 9 bytes, one of flags and two times of 4, but holds 7: the first time is
// read and the second, with 2 bytes, is left empty.
INSTANTIATE_TEST_SUITE_P(
    Table, Timestamps,
    ::testing::Values(
        TimestampCase{"all three after another block",
                      Block(0x7875, "ab") + Block(kExtraExtendedTimestamp, "\x07" + UnixTime(1) + UnixTime(2) +
                                                                                UnixTime(-3)),
                      true, 1, 2, -3},
        TimestampCase{"creation alone", Block(kExtraExtendedTimestamp, "\x04" + UnixTime(9)), true, {}, {}, 9},
        TimestampCase{"a block cut inside a time", Block(kExtraExtendedTimestamp, "\x03" + UnixTime(5) + "\x01\x02", 9),
                      true, 5, {}, {}},
        TimestampCase{"only the first block counts",
                      Block(kExtraExtendedTimestamp, "\x01" + UnixTime(1)) +
                          Block(kExtraExtendedTimestamp, "\x01" + UnixTime(2)),
                      true, 1, {}, {}},
        TimestampCase{"a first block without flags hides a later one",
                      Block(kExtraExtendedTimestamp, "") + Block(kExtraExtendedTimestamp, "\x01" + UnixTime(2)), false,
                      {}, {}, {}},
        TimestampCase{"none", Block(0x7875, "abcd"), false, {}, {}, {}}),
    sfx::testing::CaseWhat());

// A block that declares 16 bytes and has 4 still counts, as its id is enough. A ZIP64 header
// inside another block's data does not, since that data is stepped over, not searched.
TEST(ExtraField, FindsAZip64BlockAnywhereEvenCutShort) {
  EXPECT_TRUE(HasZip64Block(Block(0x7875, "ab") + Block(kExtraZip64, "12345678")));
  EXPECT_TRUE(HasZip64Block(Block(kExtraZip64, "1234", 16)));
  EXPECT_FALSE(HasZip64Block(Block(0x7875, Block(kExtraZip64, "1234"))));
  EXPECT_FALSE(HasZip64Block(""));
}

struct AttributeCase {
  const char* what;
  std::uint32_t external;
  std::uint32_t attributes;
};

class Attributes : public ::testing::TestWithParam<AttributeCase> {};

TEST_P(Attributes, FollowTheExternalAttributes) {
  EXPECT_EQ(AttributesFromExternal(GetParam().external), GetParam().attributes) << GetParam().what;
}

// The upper 16 bits hold a Unix mode. When they are zero, 0x80 and the read-only bit 0x01 are
// added to the DOS bits: 0x20 gives 0xA1. With a mode, write permission decides: 0x81A4 is 0100644
// and gives 0x80, 0x8124 is 0100444 and gives 0x81.
INSTANTIATE_TEST_SUITE_P(
    Table, Attributes,
    ::testing::Values(AttributeCase{"a Windows file (archive bit only) is read-only", 0x20, 0xA1},
                      AttributeCase{"a Windows folder", 0x10, 0x91},
                      AttributeCase{"Windows read-only, hidden, system", 0x07, 0x87},
                      AttributeCase{"a zeroed value", 0, 0x81},
                      AttributeCase{"a Unix file 0644", 0x81A40000, 0x80},
                      AttributeCase{"a Unix file 0444 is read-only", 0x81240000, 0x81},
                      AttributeCase{"a Unix folder 0755 with the DOS folder bit", 0x41ED0010, 0x90},
                      AttributeCase{"a Unix folder 0755 without it", 0x41ED0000, 0x90},
                      AttributeCase{"a Unix file with the DOS read-only bit", 0x81A40001, 0x81}),
    sfx::testing::CaseWhat());

// Ties both directions together. The mode in the upper half matters: 0x20 alone would come back
// read-only, as the table above shows.
TEST(Attributes, WhatThePackerWritesInstallsWritable) {
  EXPECT_EQ(ExternalForEntry(true), 0x41ED0010u);
  EXPECT_EQ(ExternalForEntry(false), 0x81A40020u);
  EXPECT_EQ(AttributesFromExternal(ExternalForEntry(true)), kAttrNormal | kAttrDirectory);
  EXPECT_EQ(AttributesFromExternal(ExternalForEntry(false)), kAttrNormal | kAttrArchive);
}

struct StoredNameCase {
  const char* what;
  std::string stored;
  std::uint16_t flags;
  // No value means the name cannot be converted. That is not the same as an empty name, which is
  // the result when a zero byte comes first.
  std::optional<std::string> installed;
};

class StoredNames : public ::testing::TestWithParam<StoredNameCase> {};

TEST_P(StoredNames, BecomeTheNameTheInstallerUses) {
  EXPECT_EQ(InstalledName(GetParam().stored, GetParam().flags), GetParam().installed);
}

// Names with a zero byte are built with an explicit length, because a plain literal would end at
// that byte. In the flagged row the 0xFF behind the zero is not valid UTF-8, so it would spoil the
// conversion if the cut came second.
INSTANTIATE_TEST_SUITE_P(
    Table, StoredNames,
    ::testing::Values(
        StoredNameCase{"code page 936 as stored", "\xD6\xD0/a.txt", 0, "\xD6\xD0/a.txt"},
        StoredNameCase{"cut at a zero byte", std::string("app.exe\0/../../x", 16), 0, "app.exe"},
        StoredNameCase{"a zero byte first leaves nothing", std::string("\0a.txt", 6), 0, ""},
        StoredNameCase{"UTF-8 when flagged", "\xE4\xB8\xAD/a.txt", kFlagUtf8Name, "\xD6\xD0/a.txt"},
        StoredNameCase{"UTF-8 cut before it is converted", std::string("\xE4\xB8\xAD\0\xFF", 5), kFlagUtf8Name,
                       "\xD6\xD0"},
        StoredNameCase{"UTF-8 that code page 936 cannot hold", "\xF0\x9F\x98\x80", kFlagUtf8Name, std::nullopt}),
    sfx::testing::CaseWhat());

struct ProblemCase {
  const char* what;
  std::string name;
  NameProblem installer;
  NameProblem packer;
};

class NameProblems : public ::testing::TestWithParam<ProblemCase> {};

TEST_P(NameProblems, AreJudgedInOneOrder) {
  EXPECT_EQ(InstallerNameProblem(GetParam().name), GetParam().installer);
  EXPECT_EQ(PackedNameProblem(GetParam().name), GetParam().packer);
}

// 260 bytes is one over the packer's limit of 259 and no problem to the installer. With "../" in
// front the name breaks both rules, and the packer's answer shows that it tests the length before
// the climb.
INSTANTIATE_TEST_SUITE_P(
    Table, NameProblems,
    ::testing::Values(ProblemCase{"a plain name", "a/b.txt", NameProblem::kNone, NameProblem::kNone},
                      ProblemCase{"empty", "", NameProblem::kEmpty, NameProblem::kEmpty},
                      ProblemCase{"climbing out", "a/../../b", NameProblem::kClimbsOut, NameProblem::kClimbsOut},
                      ProblemCase{"a device name", "a/con.txt", NameProblem::kDeviceName, NameProblem::kDeviceName},
                      ProblemCase{"too long only for the packer", std::string(260, 'a'), NameProblem::kNone,
                                  NameProblem::kTooLong},
                      ProblemCase{"too long and climbing out", "../" + std::string(260, 'a'), NameProblem::kClimbsOut,
                                  NameProblem::kTooLong}),
    sfx::testing::CaseWhat());

}  // namespace
}  // namespace sfx::zip
