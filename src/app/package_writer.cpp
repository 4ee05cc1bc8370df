#include "app/package_writer.h"

#include "app/integrity_text.h"
#include "app/package_tags.h"

namespace sfx {
namespace {

void Section(ByteBuffer& out, ByteView start, ByteView content, ByteView end) {
  out.append(start);
  out.append(content);
  out.append(end);
}

}  // namespace

ByteBuffer BuildInstallData(const PackageSettings& s) {
  ByteBuffer out;
  out.reserve(s.archive.size() + s.icon.size() + s.cover.size() + s.licenceText.size() +
              s.installText.size() + 1024);
  Section(out, tags::kArchiveStart, s.archive, tags::kArchiveEnd);
  Section(out, tags::kLicenceTitleStart, s.licenceTitle, tags::kLicenceTitleEnd);
  Section(out, tags::kLicenceTextStart, s.licenceText, tags::kLicenceTextEnd);
  Section(out, tags::kInstallTitleStart, s.installTitle, tags::kInstallTitleEnd);
  Section(out, tags::kInstallTextStart, s.installText, tags::kInstallTextEnd);
  Section(out, tags::kIconStart, s.icon, tags::kIconEnd);
  Section(out, tags::kCoverStart, s.cover, tags::kCoverEnd);
  Section(out, tags::kRunAfterInstallStart, s.runAfterInstall, tags::kRunAfterInstallEnd);
  Section(out, tags::kProcessesToEndStart, s.processesToEnd, tags::kProcessesToEndEnd);
  Section(out, tags::kShortcutSpecStart, s.shortcutSpec, tags::kShortcutSpecEnd);
  Section(out, tags::kSoftwareNameStart, s.softwareName, tags::kSoftwareNameEnd);
  Section(out, tags::kErrorPageStart, s.errorPage, tags::kErrorPageEnd);
  return out;
}

ByteBuffer BuildPackage(const PackageSettings& settings) {
  const ByteBuffer installData = BuildInstallData(settings);
  ByteBuffer out;
  out.reserve(installData.size() + 128);
  Section(out, tags::kInstallDataStart, installData, tags::kInstallDataEnd);
  Section(out, tags::kIntegrityStart, ComputeIntegrityText(installData), tags::kIntegrityEnd);
  return out;
}

ByteBuffer WrapBlock(ByteView package) {
  ByteBuffer out;
  out.reserve(package.size() + 8);
  AppendLe32(out, 1);
  AppendLe32(out, static_cast<std::uint32_t>(package.size()));
  out.append(package);
  return out;
}

}  // namespace sfx
