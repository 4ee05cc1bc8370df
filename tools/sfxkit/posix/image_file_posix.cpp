#include "image_file.h"

#include "app/posix/mapped_image.h"

namespace sfx::packer {

std::unique_ptr<ImageSource> OpenImageFile(const std::string& path, std::size_t window, std::string* error) {
  return posix::MappedImage::Open(path, window, error);
}

}  // namespace sfx::packer
