#include <unistd.h>

#include "app/posix/mapped_image.h"
#include "image/open_image.h"

namespace sfx::testing {

std::unique_ptr<ImageSource> OpenFileImage(const std::filesystem::path& path, std::size_t window) {
  std::string error;
  return posix::MappedImage::Open(path.string(), window, &error);
}

std::size_t SmallestWindow() { return static_cast<std::size_t>(sysconf(_SC_PAGESIZE)); }

}  // namespace sfx::testing
