#pragma once
// Every field of the install data after the archive, in the order a package
// stores them: the one list that the reader, the writer, the packer's
// read-back check, `info` and the build options go by, so a field added or
// changed here is added or changed for all of them.
#include <array>
#include <string_view>

#include "package/package_settings.h"
#include "package/package_tags.h"
#include "package/package_texts.h"

namespace sfx::package {

enum class FieldKind {
  kText,   // code page 936, cut at its first zero byte when read
  kBytes,  // a picture file, taken whole
};

struct PackageField {
  std::string_view key;   // its name in the packer's output ("licenceTitle")
  std::string_view what;  // its name in the packer's messages ("the licence title")
  std::string_view startTag;
  std::string_view endTag;
  std::string PackageSettings::*member;
  FieldKind kind;
  // What the installer shows when the field is empty; empty for none.
  std::string_view fallback;
};

// The two forms the software can take, each a stretch of the image that
// the package leads with: the ZIP archive, or the solid stream that decodes
// to one. A package carries exactly one of them.
struct ArchiveForm {
  std::string_view key;
  std::string_view what;
  std::string_view startTag;
  std::string_view endTag;
  ImageRange PackageSettings::*member;
};

inline constexpr std::array<ArchiveForm, 2> kArchiveForms = {{
    {"archive", "the archive", tags::kArchiveStart, tags::kArchiveEnd, &PackageSettings::archive},
    {"solidArchive", "the solid archive", tags::kSolidArchiveStart, tags::kSolidArchiveEnd,
     &PackageSettings::solidArchive},
}};

inline constexpr std::array<PackageField, 11> kFields = {{
    {"licenceTitle", "the licence title", tags::kLicenceTitleStart, tags::kLicenceTitleEnd,
     &PackageSettings::licenceTitle, FieldKind::kText, texts::kLicenceTitle},
    {"licenceText", "the licence text", tags::kLicenceTextStart, tags::kLicenceTextEnd, &PackageSettings::licenceText,
     FieldKind::kText, texts::kLicenceText},
    {"installTitle", "the install title", tags::kInstallTitleStart, tags::kInstallTitleEnd,
     &PackageSettings::installTitle, FieldKind::kText, texts::kInstallTitle},
    {"installText", "the install notice", tags::kInstallTextStart, tags::kInstallTextEnd,
     &PackageSettings::installText, FieldKind::kText, texts::kInstallText},
    {"icon", "the icon", tags::kIconStart, tags::kIconEnd, &PackageSettings::icon, FieldKind::kBytes, {}},
    {"cover", "the cover", tags::kCoverStart, tags::kCoverEnd, &PackageSettings::cover, FieldKind::kBytes, {}},
    {"runAfterInstall", "the program to run", tags::kRunAfterInstallStart, tags::kRunAfterInstallEnd,
     &PackageSettings::runAfterInstall, FieldKind::kText, {}},
    {"processesToEnd", "the process list", tags::kProcessesToEndStart, tags::kProcessesToEndEnd,
     &PackageSettings::processesToEnd, FieldKind::kText, {}},
    {"shortcutSpec", "the shortcut", tags::kShortcutSpecStart, tags::kShortcutSpecEnd, &PackageSettings::shortcutSpec,
     FieldKind::kText, {}},
    {"softwareName", "the software name", tags::kSoftwareNameStart, tags::kSoftwareNameEnd,
     &PackageSettings::softwareName, FieldKind::kText, {}},
    {"errorPage", "the error page", tags::kErrorPageStart, tags::kErrorPageEnd, &PackageSettings::errorPage,
     FieldKind::kText, {}},
}};

// The settings as the installer shows them: every empty field that has a
// fallback takes it.
inline PackageSettings WithFallbacks(PackageSettings settings) {
  for (const PackageField& f : kFields) {
    if (!f.fallback.empty() && (settings.*f.member).empty()) settings.*f.member = std::string(f.fallback);
  }
  return settings;
}

}  // namespace sfx::package
