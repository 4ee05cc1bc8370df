// The installer's data path, window by window, over real files: the package
// found and loaded from the image file, the archive written from the
// windows into the target folder, then extracted from that file. Windows far
// smaller than the package put edges inside the archive, inside tags and
// inside the install data's hash.
#include <gtest/gtest.h>

#include <variant>

#include "host/file_system.h"
#include "image/open_image.h"
#include "install/archive_file.h"
#include "package/image_reader.h"
#include "package/integrity_text.h"
#include "package/overlay_locator.h"
#include "package/package_loader.h"
#include "package/package_tags.h"
#include "package/package_writer.h"
#include "package/section_reader.h"
#include "support/zip_builder.h"
#include "unzip/extract_all.h"
#include "unzip/scratch_folder.h"

namespace sfx {
namespace {

// Bytes that look like an archive's: every value, many '<' and near-tags.
std::string Payload(std::size_t size) {
  // A fixed seed gives the same bytes in each run, so a failure can be repeated.
  std::string bytes(size, '\0');
  std::uint32_t x = 12345;
  for (char& c : bytes) {
    x = x * 1103515245u + 12345u;
    // The top byte is taken because the low bits of such a sequence repeat after short periods;
    // the lowest one merely alternates.
    c = static_cast<char>(x >> 24);
  }
  // Four bytes starting with '<' are laid over the noise at 0, 331, 662 and so on. As 331 is odd,
  // their places within a page keep shifting. The bound i + 4 < size keeps the replacement inside
  // the string, whose length must not change.
  for (std::size_t i = 0; i + 4 < size; i += 331) bytes.replace(i, 4, "<\xB0\xB2\xD7");
  return bytes;
}

struct WindowCase {
  const char* name;
  std::size_t smallestWindows;  // 0: the build's own window
};

class WindowedInstallTest : public ::testing::TestWithParam<WindowCase> {
 protected:
  void SetUp() override {
    // Five smallest windows and 123 bytes more, so 327803 bytes where the smallest window is 64
    // KiB. The extra bytes keep the length off a multiple of the window.
    big_ = Payload(5 * testing::SmallestWindow() + 123);
    testing::ZipEntrySpec stored, small;
    stored.name = "App/big.bin";
    stored.data = big_;
    // Stored rather than compressed, so the archive holds these bytes as they are and keeps their
    // length; the test that changes a byte relies on this for its offset.
    stored.method = 0;
    small.name = "App/small.txt";
    small.data = "small";
    zip_ = testing::BuildZip({testing::FolderEntry("App/"), stored, small});
    fields_.softwareName = "App";
    fields_.cover = "BM" + std::string(300, 'c');
    // The wrapping puts 8 bytes in front of the package, which the tests below skip by adding 8 or
    // by substr(8).
    block_ = package::WrapBlock(package::BuildPackage(fields_, zip_));
    testing::WriteBytes(scratch_.Native("setup.bin"), block_);
  }

  // Maps setup.bin as it is on disk now, so a test that alters the block must write it out before
  // calling this.
  std::unique_ptr<package::ImageSource> Open() const {
    const std::size_t n = GetParam().smallestWindows;
    return testing::OpenFileImage(scratch_.Native("setup.bin"),
                                  n == 0 ? package::DefaultImageWindow() : n * testing::SmallestWindow());
  }

  testing::ScratchFolder scratch_;
  std::string big_, zip_;
  package::PackageSettings fields_;
  ByteBuffer block_;
};

// Each ASSERT guards a result that the next step uses: no image, no search; no block, no load. A
// mere EXPECT would go on and dereference nothing.
TEST_P(WindowedInstallTest, LoadsWritesTheArchiveAndExtractsIt) {
  const auto image = Open();
  ASSERT_TRUE(image);
  const auto block = package::FindPackage(*image);
  ASSERT_TRUE(block);
  auto loaded = package::LoadPackage(*image, *block, "setup.exe");
  ASSERT_TRUE(std::holds_alternative<package::PackageSettings>(loaded));
  const auto& s = std::get<package::PackageSettings>(loaded);
  EXPECT_EQ(s.cover, fields_.cover);
  EXPECT_EQ(s.softwareName, "App");
  // The archive is handed over as a range and not as bytes. Its offset counts from the start of
  // the image: the package's offset plus the archive's place in the package.
  EXPECT_EQ(s.archive, (package::ImageRange{block->offset + package::ArchiveOffsetInPackage(), zip_.size()}));

  // The target has to exist first, because writing the archive creates no folder, as the
  // missing-folder test shows.
  std::filesystem::create_directory(scratch_.Native("target"));
  const AnsiText archivePath = scratch_.Ansi("target/App-archive.zip");
  ASSERT_TRUE(install::WriteArchiveToFile(host::RealFileSystem(), archivePath, *image, s.archive));
  EXPECT_EQ(testing::ReadBytes(scratch_.Native("target/App-archive.zip")), zip_);
  EXPECT_EQ(unzip::ExtractAll(host::RealFileSystem(), archivePath, scratch_.Ansi("target"),
                              [](std::int32_t) { return true; }),
            unzip::kExtractDone);
  EXPECT_EQ(testing::ReadBytes(scratch_.Native("target/App/big.bin")), big_);
  EXPECT_EQ(testing::ReadBytes(scratch_.Native("target/App/small.txt")), "small");
}

TEST_P(WindowedInstallTest, AByteChangedInALaterWindowIsRefusedWithTheTextOfTheChangedData) {
  // Headers stand before the stored data, so big_.size() bytes into the archive still lies inside
  // big.bin, close to its end and past the first of the smallest windows. Flipping one bit is sure
  // to change the byte.
  block_[8 + package::ArchiveOffsetInPackage() + big_.size()] ^= 1;
  testing::WriteBytes(scratch_.Native("setup.bin"), block_);
  const auto image = Open();
  ASSERT_TRUE(image);
  const auto block = package::FindPackage(*image);
  ASSERT_TRUE(block);
  const auto loaded = package::LoadPackage(*image, *block, "setup.exe");
  ASSERT_TRUE(std::holds_alternative<package::LoadError>(loaded));
  const ByteView package = ByteView(block_).substr(8);
  const ByteView installData =
      package::SectionBetween(package, package::tags::kInstallDataStart, package::tags::kInstallDataEnd);
  // The expected text is computed from the altered block, so the message must show the value of
  // the data as it is now. It fills 54 characters from position 11 of the message.
  EXPECT_EQ(std::get<package::LoadError>(loaded).message.substr(11, 54), package::ComputeIntegrityText(installData));
}

TEST_P(WindowedInstallTest, AWriteIntoAMissingFolderFailsAndLeavesNothing) {
  const auto image = Open();
  ASSERT_TRUE(image);
  // Worked out by hand, since no package is loaded here: the 8 leading bytes, then the archive's
  // offset in the package.
  const package::ImageRange archive{8 + package::ArchiveOffsetInPackage(), zip_.size()};
  const host::FileStatus status =
      install::WriteArchiveToFile(host::RealFileSystem(), scratch_.Ansi("missing/a.zip"), *image, archive);
  EXPECT_EQ(status.failed, host::FileStep::kCreate);
  EXPECT_FALSE(std::filesystem::exists(scratch_.Native("missing")));
}

INSTANTIATE_TEST_SUITE_P(Windows, WindowedInstallTest,
                         ::testing::Values(WindowCase{"InTheSmallestWindows", 1}, WindowCase{"InWindowsOfThree", 3},
                                         WindowCase{"InTheBuildsOwnWindow", 0}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace sfx
