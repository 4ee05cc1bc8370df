/*
 * Opens files through the Windows mapping, with the 64 KiB allocation granularity as the smallest
 * window, since view offsets must be multiples of it.
 */
#include "image/open_image.h"
#include "package/win32/mapped_image.h"

namespace sfx::testing {

std::unique_ptr<package::ImageSource> OpenFileImage(const std::filesystem::path& path, std::size_t window) {
  return package::win32::MappedImage::Open(path.wstring(), window);
}

std::size_t SmallestWindow() { return 64 * 1024; }

}  // namespace sfx::testing
