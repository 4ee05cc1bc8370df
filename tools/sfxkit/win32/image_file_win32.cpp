#include <windows.h>

#include "image_file.h"
#include "package/win32/mapped_image.h"
#include "win32/regular_file.h"
#include "win32/system_message.h"

namespace sfx::packer {

std::unique_ptr<package::ImageSource> OpenImageFile(const std::string& path, std::size_t window, Failure* failure) {
  // The packer reads its own temporary files this way, also while it still
  // writes them, and an interrupted packer removes them while they are
  // open: writing and deletion are shared too.
  host::win32::FileHandle file =
      win32::OpenRegularFile(path, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, failure);
  if (!file) return nullptr;
  auto image = package::win32::MappedImage::Adopt(std::move(file), window);
  if (!image) *failure = Failure::Io("cannot read '" + path + "'", path, win32::SystemMessage(GetLastError()));
  return image;
}

}  // namespace sfx::packer
