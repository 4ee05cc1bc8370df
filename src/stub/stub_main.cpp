// The installer's process entry.
#include <windows.h>

#include <memory>

#include "app/image_reader.h"
#include "app/overlay_locator.h"
#include "app/package_loader.h"
#include "app/win32/mapped_image.h"
#include "host/shell.h"
#include "host/win32/host_startup.h"

namespace {

// The package travels as the executable's overlay. The file stays open for
// the life of the process and is read a window at a time: the archive is
// written from it when the installation runs.
std::unique_ptr<sfx::win32::MappedImage>& OwnImage() {
  static std::unique_ptr<sfx::win32::MappedImage> image;
  return image;
}

}  // namespace

int WINAPI WinMain(HINSTANCE, HINSTANCE, LPSTR, int) {
  sfx::host::win32::HostStartup();
  sfx::host::Shell& shell = sfx::host::RealShell();

  OwnImage() = sfx::win32::MappedImage::Open(sfx::host::win32::OwnExecutablePath(), sfx::DefaultImageWindow());
  // An image that cannot be read is refused as a damaged package would be.
  sfx::MemoryImageSource nothing({});
  sfx::ImageSource& image = OwnImage() ? static_cast<sfx::ImageSource&>(*OwnImage()) : nothing;
  const sfx::ImageRange block = sfx::FindPackage(image).value_or(sfx::ImageRange{});
  auto loaded = sfx::LoadPackage(image, block, shell.ExecutableFileName());
  if (const auto* error = std::get_if<sfx::LoadError>(&loaded)) {
    shell.ShowMessageBox(error->message, sfx::host::kMessageBoxIconError, error->title);
    shell.EndProgram(0);
  }
  // The installer window takes over from here once it exists.
  shell.EndProgram(0);
  return 0;
}
