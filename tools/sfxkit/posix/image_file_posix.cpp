#include "image_file.h"
#include "package/posix/mapped_image.h"

namespace sfx::packer {

std::unique_ptr<package::ImageSource> OpenImageFile(const std::string& path, std::size_t window, std::string* error) {
  return package::posix::MappedImage::Open(path, window, error);
}

}  // namespace sfx::packer
