/*
 * Runs ZipEntryReader over small archives built in memory and written to a scratch folder. A test
 * opens the archive first and then asks for entries by index, checking the description or the
 * error code that comes back. The file system handed to the reader also counts reads, which shows
 * when an answer came without touching the archive. Damage is made either through the entry's
 * specification or by changing bytes of the finished ZIP.
 */
#include "unzip/zip_entry_reader.h"

#include <gtest/gtest.h>

#include "support/zip_builder.h"
#include "unzip/awkward_file_system.h"
#include "unzip/file_times.h"
#include "unzip/scratch_folder.h"

namespace sfx::unzip {
namespace {

using sfx::testing::BuildZip;
using sfx::testing::ScratchFolder;
using sfx::testing::UtBlock;
using sfx::testing::ZipEntrySpec;

class ReaderTest : public ::testing::Test {
 protected:
  AnsiText Archive(const std::vector<ZipEntrySpec>& entries) {
    return ArchiveBytes(BuildZip(entries));
  }
  // Each call writes the same file name, so a second archive in one test replaces the first.
  AnsiText ArchiveBytes(const std::string& bytes) {
    sfx::testing::WriteBytes(dir_.Native("archive.zip"), bytes);
    return dir_.Ansi("archive.zip");
  }

  ScratchFolder dir_;
  sfx::testing::AwkwardFileSystem fs_;
};

ZipEntrySpec Entry(const std::string& name, const std::string& data = "data") {
  ZipEntrySpec e;
  e.name = name;
  e.data = data;
  return e;
}

TEST_F(ReaderTest, DescribesEntriesWithDosTimeUnlessAUtBlockReplacesIt) {
  ZipEntrySpec plain = Entry("plain.txt");
  plain.externalAttributes = 0x20;  // written on Windows
  ZipEntrySpec stamped = Entry("dir/stamped.txt", std::string(100000, 'x'));
  stamped.localExtra = UtBlock(1, {1000});
  stamped.centralExtra = UtBlock(1, {5000});  // the central copy is not consulted
  ZipEntryReader reader(fs_);
  ASSERT_EQ(reader.OpenArchive(Archive({plain, stamped})), kReaderOk);
  EXPECT_EQ(reader.EntryCount(), 2);

  ZipEntryInfo info;
  ASSERT_EQ(reader.GetEntryInfo(0, info), kReaderOk);
  const host::FileTime dos = *DosDateTimeToFileTime(plain.dosDate, plain.dosTime);
  EXPECT_EQ(info.index, 0);
  EXPECT_EQ(info.name, "plain.txt");
  // Read-only is expected here although 0x20 holds the archive bit alone.
  EXPECT_EQ(info.attributes, host::kAttrNormal | host::kAttrArchive | host::kAttrReadOnly);
  EXPECT_EQ(info.writeTime, dos);
  EXPECT_EQ(info.accessTime, dos);
  EXPECT_EQ(info.creationTime, dos);
  EXPECT_EQ(info.uncompressedSize, 4u);

  ASSERT_EQ(reader.GetEntryInfo(1, info), kReaderOk);
  EXPECT_EQ(info.name, "dir/stamped.txt");
  EXPECT_EQ(info.attributes, host::kAttrNormal);
  // Flags 1 carry the write time alone, so access and creation keep the DOS time. A result of 5000
  // seconds would mean the central block had been used.
  EXPECT_EQ(info.writeTime, *CalendarToFileTime(UnixTimeToCalendar(1000)));
  EXPECT_EQ(info.accessTime, dos);
  EXPECT_EQ(info.creationTime, dos);
  EXPECT_EQ(info.uncompressedSize, 100000u);
  EXPECT_LT(info.compressedSize, 1000u);

  // Valid indexes are 0 and 1, so the entry count itself is already past the end.
  EXPECT_EQ(reader.GetEntryInfo(2, info), kIndexPastEnd);
  // Going back restarts from the first entry.
  ASSERT_EQ(reader.GetEntryInfo(0, info), kReaderOk);
  EXPECT_EQ(info.name, "plain.txt");
}

TEST_F(ReaderTest, AskingTwiceForTheSameIndexDoesNotReadTheArchiveAgain) {
  ZipEntryReader reader(fs_);
  ASSERT_EQ(reader.OpenArchive(Archive({Entry("a"), Entry("b")})), kReaderOk);
  ZipEntryInfo first;
  ZipEntryInfo second;
  ASSERT_EQ(reader.GetEntryInfo(1, first), kReaderOk);
  // Taken after the first lookup, so opening and walking to entry 1 do not count.
  const int reads = fs_.reads;
  // A fresh struct is passed, so the name "b" must be filled in by this call and cannot be left
  // over from the first.
  ASSERT_EQ(reader.GetEntryInfo(1, second), kReaderOk);
  EXPECT_EQ(fs_.reads, reads);
  EXPECT_EQ(second.name, "b");
}

// The bad entries stand in a row behind a good one: a failure at one index must not stop the
// reader from reaching the next, nor change which code that one gives.
TEST_F(ReaderTest, UnreadableEntriesGiveTheirCodes) {
  ZipEntrySpec bzip2 = Entry("bzip2.bin");
  // Method 12 is bzip2 in the ZIP format.
  bzip2.method = 12;
  ZipEntrySpec mismatched = Entry("mismatched.txt");
  mismatched.localNameLengthOff = true;
  ZipEntrySpec emoji = Entry("\xF0\x9F\x98\x80.txt");  // U+1F600, not in code page 936
  // Bit 11 marks the name as UTF-8; without it the bytes would be kept as stored and no conversion
  // could fail.
  emoji.flags = 0x800;
  ZipEntryReader reader(fs_);
  ASSERT_EQ(reader.OpenArchive(Archive({Entry("ok"), bzip2, mismatched, emoji})), kReaderOk);
  ZipEntryInfo info;
  EXPECT_EQ(reader.GetEntryInfo(0, info), kReaderOk);
  EXPECT_EQ(reader.GetEntryInfo(1, info), kBadLocalHeader);
  EXPECT_EQ(reader.GetEntryInfo(2, info), kBadLocalHeader);
  EXPECT_EQ(reader.GetEntryInfo(3, info), kNameNotConvertible);
  EXPECT_EQ(reader.GetEntryInfo(4, info), kIndexPastEnd);
}

TEST_F(ReaderTest, LocalExtraFieldRunningPastTheFileGives0x800) {
  std::string zip = BuildZip({Entry("a")});
  // The first local header starts at byte 0 and its fixed part is 30 bytes long, with the extra
  // field length in the last two. The central directory is untouched, so opening still succeeds
  // and the error appears when the entry is read.
  zip[28] = '\xFF';  // local extra field length 0xFFFF, far past the end of the file
  zip[29] = '\xFF';
  ZipEntryReader reader(fs_);
  ASSERT_EQ(reader.OpenArchive(ArchiveBytes(zip)), kReaderOk);
  ZipEntryInfo info;
  EXPECT_EQ(reader.GetEntryInfo(0, info), kExtraFieldUnreadable);
}

TEST_F(ReaderTest, NamesFlaggedUtf8BecomeCodePage936AndOthersStayAsStored) {
  ZipEntrySpec flagged = Entry("\xE4\xB8\xAD\xE6\x96\x87.txt");  // 中文.txt in UTF-8
  flagged.flags = 0x800;
  // The same bytes as the flagged name, so the flag alone decides whether they are converted.
  ZipEntrySpec unflagged = Entry("\xE4\xB8\xAD\xE6\x96\x87.txt");
  // U+E000, which Windows' code page 936 holds as the user-defined AA A1.
  ZipEntrySpec privateUse = Entry("\xEE\x80\x80.txt");
  privateUse.flags = 0x800;
  ZipEntryReader reader(fs_);
  ASSERT_EQ(reader.OpenArchive(Archive({flagged, unflagged, privateUse})), kReaderOk);
  ZipEntryInfo info;
  ASSERT_EQ(reader.GetEntryInfo(0, info), kReaderOk);
  EXPECT_EQ(info.name, "\xD6\xD0\xCE\xC4.txt");
  ASSERT_EQ(reader.GetEntryInfo(1, info), kReaderOk);
  EXPECT_EQ(info.name, "\xE4\xB8\xAD\xE6\x96\x87.txt");
  ASSERT_EQ(reader.GetEntryInfo(2, info), kReaderOk);
  EXPECT_EQ(info.name, "\xAA\xA1.txt");
}

TEST_F(ReaderTest, OpeningFailsForMissingAndNonZipFiles) {
  ZipEntryReader reader(fs_);
  EXPECT_EQ(reader.OpenArchive(dir_.Ansi("missing.zip")), kCannotOpen);
  // A hundred letters hold no end of central directory record, so the file exists but is no ZIP.
  EXPECT_EQ(reader.OpenArchive(ArchiveBytes(std::string(100, 'x'))), kCannotOpen);
  ZipEntryInfo info;
  // After failed openings the reader has no entries, so even index 0 is past the end.
  EXPECT_EQ(reader.GetEntryInfo(0, info), kIndexPastEnd);
}

}  // namespace
}  // namespace sfx::unzip
