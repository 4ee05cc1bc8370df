#include "image_file.h"

#include <windows.h>

#include "app/win32/mapped_image.h"
#include "text/win32/wide_text.h"
#include "win32/system_message.h"

namespace sfx::packer {

std::unique_ptr<ImageSource> OpenImageFile(const std::string& path, std::size_t window, std::string* error) {
  // The packer reads its own temporary files this way, also while it still
  // writes them, and an interrupted packer removes them while they are
  // open: writing and deletion are shared too.
  host::win32::FileHandle file(CreateFileW(text::Utf8ToWide(path).c_str(), GENERIC_READ,
                                           FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                                           OPEN_EXISTING,
                                           FILE_ATTRIBUTE_NORMAL | FILE_FLAG_SEQUENTIAL_SCAN, nullptr));
  if (!file) {
    *error = "cannot open '" + path + "': " + win32::SystemMessage(GetLastError());
    return nullptr;
  }
  if (GetFileType(file.Get()) != FILE_TYPE_DISK) {
    *error = "'" + path + "' is not a regular file";
    return nullptr;
  }
  auto image = sfx::win32::MappedImage::Adopt(std::move(file), window);
  if (!image) *error = "cannot read '" + path + "': " + win32::SystemMessage(GetLastError());
  return image;
}

}  // namespace sfx::packer
