#include "app/section_reader.h"

#include "app/package_tags.h"
#include "app/package_texts.h"

namespace sfx {

ByteView SectionBetween(ByteView buffer, ByteView startTag, ByteView endTag) {
  const int start = text::FindBytes(buffer, startTag, 1);
  if (start == -1) return {};
  const int from = start + static_cast<int>(startTag.size());
  const int end = text::FindBytes(buffer, endTag, from);
  if (end == -1) return {};
  return buffer.substr(static_cast<std::size_t>(from - 1), static_cast<std::size_t>(end - from));
}

namespace {

AnsiText TextSection(ByteView data, ByteView start, ByteView end) {
  return text::FromBuffer(SectionBetween(data, start, end));
}

void DefaultIfEmpty(AnsiText& value, std::string_view fallback) {
  if (value.empty()) value = AnsiText(fallback);
}

}  // namespace

PackageSettings ReadPackage(ByteView installData) {
  PackageSettings s;
  s.archive = SectionBetween(installData, tags::kArchiveStart, tags::kArchiveEnd);
  s.licenceTitle = TextSection(installData, tags::kLicenceTitleStart, tags::kLicenceTitleEnd);
  s.licenceText = TextSection(installData, tags::kLicenceTextStart, tags::kLicenceTextEnd);
  DefaultIfEmpty(s.licenceTitle, package_texts::kLicenceTitle);
  DefaultIfEmpty(s.licenceText, package_texts::kLicenceText);
  s.installTitle = TextSection(installData, tags::kInstallTitleStart, tags::kInstallTitleEnd);
  s.installText = TextSection(installData, tags::kInstallTextStart, tags::kInstallTextEnd);
  DefaultIfEmpty(s.installTitle, package_texts::kInstallTitle);
  DefaultIfEmpty(s.installText, package_texts::kInstallText);
  s.icon = SectionBetween(installData, tags::kIconStart, tags::kIconEnd);
  s.cover = SectionBetween(installData, tags::kCoverStart, tags::kCoverEnd);
  s.runAfterInstall = TextSection(installData, tags::kRunAfterInstallStart, tags::kRunAfterInstallEnd);
  s.processesToEnd = TextSection(installData, tags::kProcessesToEndStart, tags::kProcessesToEndEnd);
  s.shortcutSpec = TextSection(installData, tags::kShortcutSpecStart, tags::kShortcutSpecEnd);
  s.softwareName = TextSection(installData, tags::kSoftwareNameStart, tags::kSoftwareNameEnd);
  s.errorPage = TextSection(installData, tags::kErrorPageStart, tags::kErrorPageEnd);
  return s;
}

}  // namespace sfx
