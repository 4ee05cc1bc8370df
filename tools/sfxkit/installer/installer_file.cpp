/*
 * Opens a file as an installer, finds its package and loads the settings as the installer would.
 * OpenInstaller fails only when the image cannot be opened; a file without a package is still
 * returned, with `found` false, so the caller has to check that.
 */
#include "installer_file.h"

#include <cstdio>
#include <variant>

#include "console.h"
#include "image_file.h"
#include "package/image_reader.h"
#include "package/overlay_locator.h"
#include "package/package_loader.h"
#include "text/codepage.h"
#include "utf8_path.h"

namespace sfx::packer {

std::optional<InstallerFile> OpenInstaller(const std::string& path, Failure* failure) {
  InstallerFile f;
  f.image = OpenImageFile(path, package::DefaultImageWindow(), failure);
  if (!f.image) return std::nullopt;
  if (const auto package = package::FindPackage(*f.image)) {
    f.package = *package;
    f.found = true;
  }
  const std::string base = Utf8FromPath(PathFromUtf8(path).filename());
  // A name with a character that code page 936 lacks is kept in its UTF-8 bytes, so an odd file
  // name does not stop the opening.
  f.exeName = text::Utf8ToCp936(base).value_or(base);
  return f;
}

void ShowRefusal(const package::LoadError& refused) {
  std::printf("refused: the installer would show this message box and exit\n[%s]\n%s\n",
              PrintedText(refused.title).c_str(), PrintedText(refused.message).c_str());
}

std::optional<package::PackageSettings> LoadOrShowRefusal(const InstallerFile& installer) {
  auto loaded = package::LoadPackage(*installer.image, installer.package, installer.exeName);
  if (const auto* refused = std::get_if<package::LoadError>(&loaded)) {
    ShowRefusal(*refused);
    return std::nullopt;
  }
  return std::get<package::PackageSettings>(std::move(loaded));
}

}  // namespace sfx::packer
