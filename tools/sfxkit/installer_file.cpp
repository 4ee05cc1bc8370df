/*
 * Maps a whole file and looks for a package in its bytes; finding none is no failure and leaves
 * `found` false.
 */
#include "installer_file.h"

#include "app/overlay_locator.h"
#include "text/codepage.h"

namespace sfx::packer {

std::optional<InstallerFile> OpenInstaller(const std::string& path, std::string* error) {
  InstallerFile f;
  f.file = MappedFile::Open(path, error);
  if (!f.file.ok()) return std::nullopt;
  if (const auto package = FindPackage(f.file.bytes())) {
    f.package = *package;
    f.found = true;
  }
  // Without a slash, npos + 1 wraps to 0 and the whole path is the name.
  const std::string base = path.substr(path.find_last_of('/') + 1);
  f.exeName = text::Utf8ToCp936(base).value_or(base);
  return f;
}

}  // namespace sfx::packer
