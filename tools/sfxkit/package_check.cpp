/*
 * Refuses a package whose length would not fit the installer's 32-bit field, and proves a built
 * one by loading it back and comparing it with the wanted settings. CheckReadsBack goes from
 * finding the package to loading it, then compares the archive's range and the fields one by one.
 * On a mismatch Culprit searches the contents that went in for a tag's bytes or a zero byte, since
 * the field that differs is often not the one that did the damage. An empty string means the check
 * passed.
 */
#include "package_check.h"

#include <variant>
#include <vector>

#include "package/image_reader.h"
#include "package/overlay_locator.h"
#include "package/package_loader.h"
#include "package/package_tag_list.h"
#include "package/package_texts.h"
#include "package/package_writer.h"
#include "text/codepage.h"
#include "unzip/entry_name.h"

namespace sfx::packer {

// Sizes in MiB are rounded up, so a small excess never shows as nothing: one byte over the limit
// gives (1 + 1048575) >> 20 = 1 MiB too large, where plain division would say 0.
std::string CheckPackageSize(std::uint64_t packageSize) {
  if (packageSize <= package::kMaxPackageSize) return {};
  const auto mib = [](std::uint64_t bytes) { return std::to_string((bytes + (1u << 20) - 1) >> 20) + " MiB"; };
  return "the package would be " + std::to_string(packageSize) + " bytes (" + mib(packageSize) +
         "), but an installer stores its package length in 32 bits and so holds at most " +
         std::to_string(package::kMaxPackageSize) + " bytes (4 GiB less one byte); it is " +
         mib(packageSize - package::kMaxPackageSize) +
         " too large: leave files out, compress more (--level 9), or ship the "
         "software as several installers";
}

namespace {

bool Holds(package::ImageSource& image, ByteView pattern) {
  return package::FindInImage(image, pattern, 0, image.Size()).has_value();
}

// The field that really causes a misreading: the first, in package order,
// whose content holds a tag's bytes, else a text with a zero byte.
std::string Culprit(const package::PackageSettings& wanted, package::ImageSource& archive, const char* differing) {
  const std::string misread = differing ? differing : "the package";
  // Tries the tags in the order of kAll and words the message for the first one that `holds`
  // reports; an empty result means the content has none of them.
  const auto holdsTag = [&](const char* field, auto&& holds) -> std::string {
    for (ByteView tag : package::tags::kAll) {
      if (holds(tag))
        return std::string(field) + " contains the bytes of the package tag " + text::Cp936ToUtf8Lossy(tag) +
               ", so the installer would read " + misread + " wrongly";
    }
    return {};
  };
  // The archive goes through an ImageSource and so through Holds, while the settings are strings
  // in memory and are searched directly below.
  if (auto why = holdsTag("the archive", [&](ByteView tag) { return Holds(archive, tag); }); !why.empty()) return why;
  struct Content {
    const char* name;
    const std::string& bytes;
    bool text;
  };
  const Content fields[] = {
      {"the licence title", wanted.licenceTitle, true},   {"the licence text", wanted.licenceText, true},
      {"the install title", wanted.installTitle, true},   {"the install notice", wanted.installText, true},
      {"the icon", wanted.icon, false},                    {"the cover", wanted.cover, false},
      {"the program to run", wanted.runAfterInstall, true}, {"the process list", wanted.processesToEnd, true},
      {"the shortcut", wanted.shortcutSpec, true},         {"the software name", wanted.softwareName, true},
      {"the error page", wanted.errorPage, true},
  };
  // Tags are looked for in all fields before zero bytes in any, so a tag in a late field is blamed
  // ahead of a zero byte in an early one. The icon and the cover are binary and may hold zeros,
  // hence the `text` mark.
  for (const auto& f : fields) {
    const auto why = holdsTag(f.name, [&](ByteView tag) { return f.bytes.find(tag) != std::string::npos; });
    if (!why.empty()) return why;
  }
  for (const auto& f : fields) {
    if (f.text && f.bytes.find('\0') != std::string::npos)
      return std::string(f.name) + " contains a zero byte, where the installer would cut it";
  }
  // CheckReadsBack recognises a found cause by the word " contains " in the message, so this
  // fallback must not use it, and the messages above must keep it.
  return misread + " would not read back as written";
}

}  // namespace

// `wanted` and `archive` must be what `written` was built from, because the blame is sought in
// them and not in the written file.
std::string CheckReadsBack(const package::PackageSettings& wanted, package::ImageSource& archive,
                           package::ImageSource& written) {
  const auto package = package::FindPackage(written);
  if (!package) return "the written file carries no package the installer can find";
  const auto loaded = package::LoadPackage(written, *package, "check");
  if (!std::holds_alternative<package::PackageSettings>(loaded)) {
    // The integrity or archive section itself was misread: blame the
    // content that holds a tag, if one does.
    const std::string why = Culprit(wanted, archive, nullptr);
    // Without a cause among the contents, the loader's own message says more than Culprit's
    // general sentence.
    if (why.find(" contains ") != std::string::npos) return why;
    return "the package does not load back: " + text::Cp936ToUtf8Lossy(std::get<package::LoadError>(loaded).message);
  }
  const auto& got = std::get<package::PackageSettings>(loaded);
  // Both the start and the length must agree: a range that begins rightly but ends at a false tag
  // is a misreading too.
  if (got.archive != package::ImageRange{package->offset + package::ArchiveOffsetInPackage(), archive.Size()})
    return Culprit(wanted, archive, "the archive");
  // Every field as the installer will show it, defaults included: tag bytes
  // elsewhere could replace a default text with archive bytes.
  package::PackageSettings shown = wanted;
  // An empty text is expected to come back as its default, so the default is filled into the copy;
  // `wanted` stays as given for Culprit to search.
  const auto orDefault = [](AnsiText& v, std::string_view fallback) {
    if (v.empty()) v = AnsiText(fallback);
  };
  orDefault(shown.licenceTitle, package::texts::kLicenceTitle);
  orDefault(shown.licenceText, package::texts::kLicenceText);
  orDefault(shown.installTitle, package::texts::kInstallTitle);
  orDefault(shown.installText, package::texts::kInstallText);
  struct Field {
    const char* name;
    const std::string& want;
    const std::string& have;
  };
  const Field fields[] = {
      {"the licence title", shown.licenceTitle, got.licenceTitle},
      {"the licence text", shown.licenceText, got.licenceText},
      {"the install title", shown.installTitle, got.installTitle},
      {"the install notice", shown.installText, got.installText},
      {"the icon", shown.icon, got.icon},
      {"the cover", shown.cover, got.cover},
      {"the program to run", shown.runAfterInstall, got.runAfterInstall},
      {"the process list", shown.processesToEnd, got.processesToEnd},
      {"the shortcut", shown.shortcutSpec, got.shortcutSpec},
      {"the software name", shown.softwareName, got.softwareName},
      {"the error page", shown.errorPage, got.errorPage},
  };
  // The first differing field only names what was misread; Culprit may put the cause in another
  // field.
  for (const auto& f : fields) {
    if (f.want != f.have) return Culprit(wanted, archive, f.name);
  }
  return {};
}

}  // namespace sfx::packer
