// The packer decides whether an archive installs by running the installer's
// extraction over a dry-run file system: on every archive that run must end
// as the real one does.
#include "unzip/dry_run_file_system.h"

#include <gtest/gtest.h>

#include <vector>

#include "support/case_name.h"
#include "support/zip_builder.h"
#include "unzip/extract_all.h"
#include "unzip/scratch_folder.h"

namespace sfx::unzip {
namespace {

using sfx::testing::FileEntry;
using sfx::testing::FolderEntry;
using sfx::testing::ZipEntrySpec;

struct DryRunCase {
  const char* what;
  std::vector<ZipEntrySpec> entries;
  std::int32_t result;
};

class DryRun : public ::testing::TestWithParam<DryRunCase> {};

TEST_P(DryRun, EndsAsTheRealExtractionDoes) {
  sfx::testing::ScratchFolder dir;
  sfx::testing::WriteBytes(dir.Native("archive.zip"), sfx::testing::BuildZip(GetParam().entries));
  const AnsiText archive = dir.Ansi("archive.zip");
  const auto keepGoing = [](std::int32_t) { return true; };
  EXPECT_EQ(ExtractAll(host::RealFileSystem(), archive, dir.Ansi("out"), keepGoing), GetParam().result);
  DryRunFileSystem dry(host::RealFileSystem(), archive);
  EXPECT_EQ(ExtractAll(dry, archive, AnsiText("C:\\check"), keepGoing), GetParam().result) << dry.problem();
}

INSTANTIATE_TEST_SUITE_P(
    Table, DryRun,
    ::testing::Values(
        DryRunCase{"files under their folder entries install", {FolderEntry("a/"), FolderEntry("a/b/"),
                                                                 FileEntry("a/b/c.txt", "x")}, kExtractDone},
        DryRunCase{"a file before its folder entry fails", {FileEntry("a/c.txt", "x")}, kExtractFailed},
        DryRunCase{"a file and a folder of one name fail", {FileEntry("a", "x"), FolderEntry("a/")}, kExtractFailed},
        // 昞 is 0x95 0x5C: its second byte is no folder separator.
        DryRunCase{"a name whose character ends in byte 0x5C is one file", {FileEntry("\x95\x5Cgbk.txt", "x")},
                   kExtractDone},
        DryRunCase{"a folder whose name ends in byte 0x5C holds its files",
                   {FolderEntry("\x95\x5C/"), FileEntry("\x95\x5C/a.txt", "x")}, kExtractDone}),
    sfx::testing::CaseWhat());

}  // namespace
}  // namespace sfx::unzip
