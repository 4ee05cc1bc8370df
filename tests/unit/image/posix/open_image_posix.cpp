/*
 * Opens files through the POSIX mapping and takes the page size as the smallest window; error text
 * is dropped, so callers see just the pointer.
 */
#include <unistd.h>

#include "image/open_image.h"
#include "package/posix/mapped_image.h"

namespace sfx::testing {

std::unique_ptr<package::ImageSource> OpenFileImage(const std::filesystem::path& path, std::size_t window) {
  std::string error;
  return package::posix::MappedImage::Open(path.string(), window, &error);
}

std::size_t SmallestWindow() { return static_cast<std::size_t>(sysconf(_SC_PAGESIZE)); }

}  // namespace sfx::testing
