#include "package_check.h"

#include <variant>

#include "app/image_reader.h"
#include "app/overlay_locator.h"
#include "app/package_loader.h"
#include "app/package_writer.h"
#include "app/package_tag_list.h"
#include "text/codepage.h"

namespace sfx::packer {

std::string CheckSoftwareName(const AnsiText& name) {
  if (name.empty()) return "the software name is empty";
  // The name becomes a folder, a file and a shortcut name on Windows.
  for (std::size_t i = 0; i < name.size(); ++i) {
    if (text::IsLeadByte(name[i])) {
      ++i;
      continue;
    }
    const char c = name[i];
    if (std::string_view("\\/:*?\"<>|").find(c) != std::string_view::npos || static_cast<unsigned char>(c) < 0x20)
      return c < 0x20 ? std::string("the software name contains a control character")
                      : std::string("the software name contains '") + c + "', which Windows does not allow in file names";
  }
  return {};
}

std::string CheckArchiveStart(ByteView zip) {
  if (zip.empty()) return "the archive is empty";
  if (zip.size() < 32 || ReadLe32(zip, 0) != 0x04034B50)
    return "the archive does not start with a ZIP local header";
  // The installer tests the 32-bit value at offset 24: the upper half of
  // the first entry's size and its name length.
  if (static_cast<std::int32_t>(ReadLe32(zip, 24)) < 1)
    return "the archive's first entry has an empty name; the installer would refuse it";
  return {};
}

std::string CheckPackageSize(std::uint64_t packageSize) {
  if (packageSize <= kMaxPackageSize) return {};
  const auto mib = [](std::uint64_t bytes) { return std::to_string((bytes + (1u << 20) - 1) >> 20) + " MiB"; };
  return "the package would be " + std::to_string(packageSize) + " bytes (" + mib(packageSize) +
         "), but an installer stores its package length in 32 bits and so holds at most " +
         std::to_string(kMaxPackageSize) + " bytes (4 GiB less one byte); it is " +
         mib(packageSize - kMaxPackageSize) + " too large: leave files out, compress more (--level 9), or ship the "
         "software as several installers";
}

namespace {

bool Holds(ImageSource& image, ByteView pattern) { return FindInImage(image, pattern, 0, image.Size()).has_value(); }

std::string Why(const char* field, ImageSource& content) {
  for (ByteView tag : tags::kAll) {
    if (Holds(content, tag))
      return std::string(field) + " contains the bytes of the package tag " + text::Cp936ToUtf8Lossy(tag) +
             ", so the installer would read it wrongly";
  }
  if (Holds(content, ByteView("\0", 1)))
    return std::string(field) + " contains a zero byte, where the installer would cut it";
  return std::string(field) + " would not read back as written";
}

std::string Why(const char* field, ByteView content) {
  MemoryImageSource image(content);
  return Why(field, image);
}

}  // namespace

std::string CheckReadsBack(const PackageSettings& wanted, ImageSource& archive, ImageSource& written) {
  const auto package = FindPackage(written);
  if (!package) return "the written file carries no package the installer can find";
  const auto loaded = LoadPackage(written, *package, "check");
  if (!std::holds_alternative<PackageSettings>(loaded)) {
    // The integrity or archive section itself was misread: blame whichever
    // content holds a tag.
    for (ByteView tag : tags::kAll) {
      if (Holds(archive, tag)) return Why("the archive", archive);
      if (wanted.icon.find(tag) != ByteView::npos) return Why("the icon", wanted.icon);
      if (wanted.cover.find(tag) != ByteView::npos) return Why("the cover", wanted.cover);
    }
    return "the package does not load back: " + text::Cp936ToUtf8Lossy(std::get<LoadError>(loaded).message);
  }
  const auto& got = std::get<PackageSettings>(loaded);
  const auto sameText = [](const AnsiText& want, const AnsiText& have) { return want.empty() || want == have; };
  if (got.archive != ImageRange{package->offset + ArchiveOffsetInPackage(), archive.Size()})
    return Why("the archive", archive);
  if (!sameText(wanted.licenceTitle, got.licenceTitle)) return Why("the licence title", wanted.licenceTitle);
  if (!sameText(wanted.licenceText, got.licenceText)) return Why("the licence text", wanted.licenceText);
  if (!sameText(wanted.installTitle, got.installTitle)) return Why("the install title", wanted.installTitle);
  if (!sameText(wanted.installText, got.installText)) return Why("the install notice", wanted.installText);
  if (got.icon != wanted.icon) return Why("the icon", wanted.icon);
  if (got.cover != wanted.cover) return Why("the cover", wanted.cover);
  if (got.runAfterInstall != wanted.runAfterInstall) return Why("the program to run", wanted.runAfterInstall);
  if (got.processesToEnd != wanted.processesToEnd) return Why("the process list", wanted.processesToEnd);
  if (got.shortcutSpec != wanted.shortcutSpec) return Why("the shortcut", wanted.shortcutSpec);
  if (got.softwareName != wanted.softwareName) return Why("the software name", wanted.softwareName);
  if (got.errorPage != wanted.errorPage) return Why("the error page", wanted.errorPage);
  return {};
}

}  // namespace sfx::packer
