#include "package/package_writer.h"

#include <gtest/gtest.h>

#include "package/overlay_locator.h"
#include "package/integrity_text.h"
#include "package/md5.h"
#include "package/package_loader.h"
#include "package/package_tags.h"

namespace sfx::package {
namespace {

// An archive of any claimed size that has no bytes to give: enough to see
// what the writer decides before it reads anything.
class ClaimedSizeSource final : public ImageSource {
 public:
  explicit ClaimedSizeSource(std::uint64_t size) : size_(size) {}
  std::uint64_t Size() const override { return size_; }
  std::size_t WindowSize() const override { return 1 << 16; }
  ByteView View(std::uint64_t, std::size_t) override {
    ++views;
    return {};
  }
  int views = 0;

 private:
  std::uint64_t size_;
};

PackageSettings SomeFields() {
  PackageSettings s;
  s.softwareName = "App";
  s.licenceText = "licence";
  s.icon = std::string("\0\0\1\0", 4);
  return s;
}

TEST(PackageWriterTest, TheAnnouncedSizeIsTheSizeWrittenAndTheBlockHeaderSaysIt) {
  const std::string archive = "PK\3\4 archive bytes";
  const ByteBuffer package = BuildPackage(SomeFields(), archive);
  EXPECT_EQ(package.size(), PackageSize(SomeFields(), archive.size()));
  EXPECT_EQ(package.substr(ArchiveOffsetInPackage(), archive.size()), archive);
  EXPECT_EQ(FindPackage(WrapBlock(package)), ByteView(package));
}

TEST(PackageWriterTest, APackagePastTheBlocksLengthFieldIsRefusedBeforeAnythingIsWritten) {
  const std::uint64_t overhead = PackageSize(SomeFields(), 0);
  for (const std::uint64_t archiveSize : {kMaxPackageSize - overhead + 1, std::uint64_t{5} << 30}) {
    ClaimedSizeSource archive(archiveSize);
    BufferSink sink;
    EXPECT_FALSE(WritePackageBlock(SomeFields(), archive, sink));
    EXPECT_TRUE(sink.bytes().empty());
    EXPECT_EQ(archive.views, 0);
  }
  // One byte less fits: the writer goes on to read the archive.
  ClaimedSizeSource fits(kMaxPackageSize - overhead);
  BufferSink sink;
  EXPECT_FALSE(WritePackageBlock(SomeFields(), fits, sink));  // it has no bytes to give
  EXPECT_EQ(text::ReadLe32(sink.bytes(), 4), 0xFFFFFFFFu);
  EXPECT_GT(fits.views, 0);
}

}  // namespace
}  // namespace sfx::package

namespace sfx::package {
namespace {

// Every byte of a small package pinned: a package built without the solid
// form is the one packages have always been, field order and tags
// included. The integrity text depends on the build's salt: it is checked
// against the install data always, and pinned under the default salt.
TEST(PackageWriterTest, ADefaultPackageIsPinnedByteForByte) {
  PackageSettings s = SomeFields();
  s.runAfterInstall = "App\\app.exe";
  s.errorPage = "https://example.com/";
  const ByteBuffer block = WrapBlock(BuildPackage(s, ByteView("PK\3\4 the archive", 17)));
  ASSERT_EQ(block.size(), 518u);
  const std::size_t integrityAt = block.size() - tags::kIntegrityEnd.size() - 54;
  EXPECT_EQ(Md5Hex(block.substr(0, integrityAt) + block.substr(integrityAt + 54)), "ea7b012dc50a364f2aba608fece817fe");
  EXPECT_EQ(block.substr(integrityAt, 54), ComputeIntegrityText(BuildInstallData(s, ByteView("PK\3\4 the archive", 17))));
  // Under the default salt (known by its answer for no bytes) the integrity
  // text is pinned as well, so every byte of the block is: a writer that
  // hashed other bytes, or in another order, fails here even though it
  // agrees with itself above.
  if (ComputeIntegrityText("") == "f8427e8b4eaa068aeef6a11ab1c1be13f425f84865ee98f7ee98f7") {
    EXPECT_EQ(block.substr(integrityAt, 54), "d0ece6cca7ff98319eff222cec1bc2c3e3d1e05fd22011ee2011ee");
  }
}

}  // namespace
}  // namespace sfx::package
