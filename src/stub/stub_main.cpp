// The installer's process entry.
#include <windows.h>

#include <optional>

#include "app/overlay_locator.h"
#include "app/package_loader.h"
#include "host/shell.h"
#include "host/win32/host_startup.h"
#include "host/win32/mapped_file.h"

namespace {

// The package travels as the executable's overlay; the file stays mapped
// for the life of the process, so every section is a view into it.
std::optional<sfx::host::win32::MappedFile>& OwnImage() {
  static std::optional<sfx::host::win32::MappedFile> image;
  return image;
}

}  // namespace

int WINAPI WinMain(HINSTANCE, HINSTANCE, LPSTR, int) {
  sfx::host::win32::HostStartup();
  sfx::host::Shell& shell = sfx::host::RealShell();

  OwnImage() = sfx::host::win32::MappedFile::Open(sfx::host::win32::OwnExecutablePath());
  // An image that cannot be read is refused as a damaged package would be.
  const sfx::ByteView block =
      OwnImage() ? sfx::FindPackage(OwnImage()->Bytes()).value_or(sfx::ByteView{}) : sfx::ByteView{};
  auto loaded = sfx::LoadPackage(block, shell.ExecutableFileName());
  if (const auto* error = std::get_if<sfx::LoadError>(&loaded)) {
    shell.ShowMessageBox(error->message, sfx::host::kMessageBoxIconError, error->title);
    shell.EndProgram(0);
  }
  // The installer window takes over from here once it exists.
  shell.EndProgram(0);
  return 0;
}
