// Packages built to mislead: the installer refuses them clearly, and the
// packer's read-back check blames the part that is at fault.
#include <gtest/gtest.h>

#include <string>
#include <variant>

#include "package/image_source.h"
#include "package/overlay_locator.h"
#include "package/package_loader.h"
#include "package/package_tags.h"
#include "package/package_texts.h"
#include "package/package_writer.h"
#include "seeds/seed_files.h"

#ifdef SFX_HOSTILE_WITH_PACKER
#include "package_check.h"
#endif

namespace sfx::package {
namespace {

TEST(HostilePackage, OnlyAnIntegrityTextAndAnEmptyArchiveIsRefused) {
  const std::string block = std::string(WrapBlock(seeds::MinimalPackage()));
  ASSERT_EQ(block.size(), 116u);
  const auto package = FindPackage(block);
  ASSERT_TRUE(package);
  const auto loaded = LoadPackage(*package, "setup.exe");
  ASSERT_TRUE(std::holds_alternative<LoadError>(loaded));
  EXPECT_EQ(std::get<LoadError>(loaded).message, "setup.exe" + std::string(texts::kArchiveRefusal));
}

#ifdef SFX_HOSTILE_WITH_PACKER
// Defaults are compared too, so the stray tag is found even where the
// settings leave its section empty.
TEST(HostilePackage, PayloadNamedLikeATextSectionsStartTagIsBlamedOnTheArchive) {
  const std::string archive = "PK\x03\x04" + std::string(tags::kLicenceTitleStart) + "rest of the archive";
  PackageSettings wanted;
  wanted.softwareName = "App";
  const ByteBuffer block = WrapBlock(BuildPackage(wanted, archive));
  MemoryImageSource archiveImage(archive);
  MemoryImageSource written(block);
  const std::string why = packer::CheckReadsBack(wanted, archiveImage, written);
  EXPECT_NE(why.find("the archive contains"), std::string::npos) << why;
}
#endif

}  // namespace
}  // namespace sfx::package
