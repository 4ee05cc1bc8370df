#include "image_file.h"

#include "file_access.h"
#include "package/posix/mapped_image.h"

namespace sfx::packer {

std::unique_ptr<package::ImageSource> OpenImageFile(const std::string& path, std::size_t window, Failure* failure) {
  // Asked first, so that a missing file is told from one that cannot be read.
  if (auto problem = ReadableFileProblem(path)) {
    *failure = std::move(*problem);
    return nullptr;
  }
  std::string error;
  auto image = package::posix::MappedImage::Open(path, window, &error);
  if (!image) *failure = Failure::Io(error, path);
  return image;
}

}  // namespace sfx::packer
