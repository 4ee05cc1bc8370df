/*
 * Checks how the times in an extended timestamp block are laid over those an entry already has.
 * Each table row starts from an entry whose three times hold a marker and compares all three
 * afterwards, so a time wrongly replaced shows as well as one missed. A separate test cuts the
 * field inside a time.
 */
#include "unzip/zip_entry_info.h"

#include <gtest/gtest.h>

#include "support/case_name.h"

#include "support/zip_builder.h"
#include "unzip/file_times.h"

namespace sfx::unzip {
namespace {

using sfx::testing::ExtraBlock;
using sfx::testing::UtBlock;

// The result is dereferenced unchecked, so s must be a time the conversion accepts; -86400 gives
// 31 December 1969.
host::FileTime Unix(std::int64_t s) { return *CalendarToFileTime(UnixTimeToCalendar(s)); }

ZipEntryInfo DosStamped() {
  ZipEntryInfo info;
  // The marker must equal kDos, which the table names for each time expected to stay.
  info.writeTime = info.accessTime = info.creationTime = host::FileTime{42};
  return info;
}

struct TimestampCase {
  const char* what;
  std::string extra;
  host::FileTime write, access, creation;
};

class ExtendedTimestamp : public ::testing::TestWithParam<TimestampCase> {};

TEST_P(ExtendedTimestamp, ReplacesOnlyTheTimesItHolds) {
  const TimestampCase& c = GetParam();
  ZipEntryInfo info = DosStamped();
  ApplyExtendedTimestamp(c.extra, info);
  EXPECT_EQ(info.writeTime, c.write) << c.what;
  EXPECT_EQ(info.accessTime, c.access) << c.what;
  EXPECT_EQ(info.creationTime, c.creation) << c.what;
}

const host::FileTime kDos{42};

// In the flags 1 stands for write, 2 for access and 4 for creation, and the times present follow
// in that order without gaps. A time announced but not held by the block keeps its marker, even
// when another block's bytes come next.
INSTANTIATE_TEST_SUITE_P(
    Table, ExtendedTimestamp,
    ::testing::Values(
        TimestampCase{"no extra field", "", kDos, kDos, kDos},
        TimestampCase{"flags 1: only the write time", UtBlock(1, {1000}), Unix(1000), kDos, kDos},
        TimestampCase{"flags 7: all three", UtBlock(7, {1000, 2000, 3000}), Unix(1000), Unix(2000), Unix(3000)},
        TimestampCase{"flags 4: creation time first in the data", UtBlock(4, {3000}), kDos, kDos, Unix(3000)},
        TimestampCase{"after another block", ExtraBlock('u', 'x', "abcdefgh") + UtBlock(1, {1000}), Unix(1000),
                      kDos, kDos},
        TimestampCase{"a time before 1970", UtBlock(1, {-86400}), Unix(-86400), kDos, kDos},
        TimestampCase{"only the first UT block counts", UtBlock(1, {1000}) + UtBlock(1, {5000}), Unix(1000), kDos,
                      kDos},
        TimestampCase{"flags announce three, block holds one", UtBlock(7, {1000}) + ExtraBlock('u', 'x', "12345678"),
                      Unix(1000), kDos, kDos},
        TimestampCase{"block size runs past the field", std::string("UT\xFF\x00\x01\xE8\x03", 7), kDos, kDos, kDos},
        TimestampCase{"flags only", UtBlock(1, {}), kDos, kDos, kDos},
        TimestampCase{"a 4-byte field is not searched", std::string("UT\x00\x00", 4), kDos, kDos, kDos},
        TimestampCase{"a block after a huge one is never reached", ExtraBlock('z', 'z', "") + "UT", kDos, kDos,
                      kDos}),
    sfx::testing::CaseWhat());

TEST(ExtendedTimestamp, FieldCutInsideATimeReadsNothingPastIt) {
  const std::string block = UtBlock(1, {1000});
  ZipEntryInfo info = DosStamped();
  // The dropped byte is still in memory behind the view, so reading past the end would give
  // Unix(1000) instead of the marker.
  ApplyExtendedTimestamp(ByteView(block).substr(0, block.size() - 1), info);
  EXPECT_EQ(info.writeTime, kDos);
}

}  // namespace
}  // namespace sfx::unzip
