#pragma once
// Every field of the install data after the archive, in the order a package
// stores them: the one list that the reader, the writer, the packer's
// read-back check, `info`, the build options, the project file's keys and
// `sfxkit build --help` go by, so a field added or changed here is added or
// changed for all of them.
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

// How the packer takes a field from its publisher.
enum class FieldSource {
  kText,      // the option's value
  kTextFile,  // a text file, in whichever encoding the publisher saved it
  kFile,      // a file taken whole
};

// The field as the packer's command line and project file name it.
struct FieldOption {
  std::string_view name;  // the long option without dashes, and the project-file key
  std::string_view placeholder;
  std::string_view help;  // the packer adds the fallback, when there is one
  FieldSource source;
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
  FieldOption option;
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
     &PackageSettings::licenceTitle, FieldKind::kText, texts::kLicenceTitle,
     {"licence-title", "TEXT", "title of the licence page", FieldSource::kText}},
    {"licenceText", "the licence text", tags::kLicenceTextStart, tags::kLicenceTextEnd, &PackageSettings::licenceText,
     FieldKind::kText, texts::kLicenceText, {"licence", "FILE", "licence text file", FieldSource::kTextFile}},
    {"installTitle", "the install title", tags::kInstallTitleStart, tags::kInstallTitleEnd,
     &PackageSettings::installTitle, FieldKind::kText, texts::kInstallTitle,
     {"install-title", "TEXT", "title of the install page", FieldSource::kText}},
    {"installText", "the install notice", tags::kInstallTextStart, tags::kInstallTextEnd,
     &PackageSettings::installText, FieldKind::kText, texts::kInstallText,
     {"install-notice", "FILE", "install notice file", FieldSource::kTextFile}},
    {"icon", "the icon", tags::kIconStart, tags::kIconEnd, &PackageSettings::icon, FieldKind::kBytes, {},
     {"icon", "FILE", "window icon, an .ico file", FieldSource::kFile}},
    {"cover", "the cover", tags::kCoverStart, tags::kCoverEnd, &PackageSettings::cover, FieldKind::kBytes, {},
     {"cover", "FILE", "cover picture (BMP, JPEG, PNG, GIF, ICO, CUR or PCX), shown 94x300, tiled",
      FieldSource::kFile}},
    {"runAfterInstall", "the program to run", tags::kRunAfterInstallStart, tags::kRunAfterInstallEnd,
     &PackageSettings::runAfterInstall, FieldKind::kText, {},
     {"run", "PATH", "program to start after installing, relative to the target folder; arguments may follow it",
      FieldSource::kText}},
    {"processesToEnd", "the process list", tags::kProcessesToEndStart, tags::kProcessesToEndEnd,
     &PackageSettings::processesToEnd, FieldKind::kText, {},
     {"kill", "LIST", "executable names to end before installing, separated by ','", FieldSource::kText}},
    {"shortcutSpec", "the shortcut", tags::kShortcutSpecStart, tags::kShortcutSpecEnd, &PackageSettings::shortcutSpec,
     FieldKind::kText, {},
     {"shortcut", "LINK", "desktop shortcut: TARGET|NAME|DESCRIPTION, each part optional", FieldSource::kText}},
    {"softwareName", "the software name", tags::kSoftwareNameStart, tags::kSoftwareNameEnd,
     &PackageSettings::softwareName, FieldKind::kText, {},
     {"name", "NAME", "the software's name: its folder, shortcut and uninstall entry (required)", FieldSource::kText}},
    {"errorPage", "the error page", tags::kErrorPageStart, tags::kErrorPageEnd, &PackageSettings::errorPage,
     FieldKind::kText, {}, {"error-page", "URL", "web page opened when the installation fails", FieldSource::kText}},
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
