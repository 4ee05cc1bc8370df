#include "package_check.h"

#include <variant>

#include "app/package_loader.h"
#include "app/package_tag_list.h"
#include "app/package_texts.h"
#include "unzip/entry_name.h"
#include <vector>
#include "text/codepage.h"

namespace sfx::packer {

std::string CheckSoftwareName(const AnsiText& name) {
  if (name.empty()) return "the software name is empty";
  // The name becomes a folder, a file and a shortcut name on Windows: the
  // extractor's own rule for names decides, one component, no separators.
  for (std::size_t i = 0; i < name.size(); ++i) {
    if (text::IsLeadByte(name[i])) {
      ++i;
      continue;
    }
    const char c = name[i];
    if (c == '\\' || c == '/') return std::string("the software name contains '") + c + "', which Windows does not allow in file names";
  }
  if (name == "." || name == ".." || unzip::EscapesTarget(name))
    return "the software name '" + text::Cp936ToUtf8Lossy(name) + "' names no folder of its own";
  if (auto problem = unzip::WindowsNameProblem(name); !problem.empty())
    return "the software name '" + text::Cp936ToUtf8Lossy(name) + "' cannot be a Windows folder name: " +
           std::string(problem);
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

namespace {

struct FieldView {
  const char* name;
  ByteView wanted;
  ByteView got;
  bool text;
};

// Every field as the installer will show or use it, defaults included: a
// field left at its default is read back too, since tag bytes elsewhere
// could replace the default with archive bytes.
std::vector<FieldView> Fields(const PackageSettings& wanted, const PackageSettings& got, const PackageSettings& shown) {
  return {
      {"the archive", wanted.archive, got.archive, false},
      {"the licence title", shown.licenceTitle, got.licenceTitle, true},
      {"the licence text", shown.licenceText, got.licenceText, true},
      {"the install title", shown.installTitle, got.installTitle, true},
      {"the install notice", shown.installText, got.installText, true},
      {"the icon", wanted.icon, got.icon, false},
      {"the cover", wanted.cover, got.cover, false},
      {"the program to run", wanted.runAfterInstall, got.runAfterInstall, true},
      {"the process list", wanted.processesToEnd, got.processesToEnd, true},
      {"the shortcut", wanted.shortcutSpec, got.shortcutSpec, true},
      {"the software name", wanted.softwareName, got.softwareName, true},
      {"the error page", wanted.errorPage, got.errorPage, true},
  };
}

// The field that really causes a misreading: the first (in package order)
// whose content holds a tag's bytes, or a text with a zero byte.
std::string Culprit(const std::vector<FieldView>& fields, const char* differing) {
  for (const auto& f : fields) {
    for (ByteView tag : tags::kAll) {
      if (f.wanted.find(tag) != ByteView::npos)
        return std::string(f.name) + " contains the bytes of the package tag " + text::Cp936ToUtf8Lossy(tag) +
               ", so the installer would read " + (differing ? differing : "the package") + " wrongly";
    }
  }
  for (const auto& f : fields) {
    if (f.text && f.wanted.find('\0') != ByteView::npos)
      return std::string(f.name) + " contains a zero byte, where the installer would cut it";
  }
  return std::string(differing ? differing : "the package") + " would not read back as written";
}

}  // namespace

std::string CheckReadsBack(const PackageSettings& wanted, ByteView package) {
  PackageSettings shown = wanted;
  const auto orDefault = [](AnsiText& v, std::string_view fallback) {
    if (v.empty()) v = AnsiText(fallback);
  };
  orDefault(shown.licenceTitle, package_texts::kLicenceTitle);
  orDefault(shown.licenceText, package_texts::kLicenceText);
  orDefault(shown.installTitle, package_texts::kInstallTitle);
  orDefault(shown.installText, package_texts::kInstallText);
  const auto loaded = LoadPackage(package, "check");
  if (!std::holds_alternative<PackageSettings>(loaded)) {
    const auto fields = Fields(wanted, shown, shown);
    const std::string why = Culprit(fields, nullptr);
    if (why.find("contains") != std::string::npos) return why;
    return "the package does not load back: " + text::Cp936ToUtf8Lossy(std::get<LoadError>(loaded).message);
  }
  const auto fields = Fields(wanted, std::get<PackageSettings>(loaded), shown);
  for (const auto& f : fields) {
    if (f.wanted != f.got) return Culprit(fields, f.name);
  }
  return {};
}

}  // namespace sfx::packer
