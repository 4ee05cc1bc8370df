/*
 * Opens the image with an unlimited window and takes one view of the whole file. The view belongs
 * to the image kept beside it, so it must not be used after the MappedFile is gone.
 */
#include "mapped_file.h"

#include <limits>

#include "image_file.h"

namespace sfx::packer {

MappedFile MappedFile::Open(const std::string& path, Failure* failure) {
  MappedFile f;
  f.image_ = OpenImageFile(path, std::numeric_limits<std::size_t>::max(), failure);
  if (!f.image_) return f;
  // Matters where size_t is 32 bits: the cast below would cut the size short.
  if (f.image_->Size() > std::numeric_limits<std::size_t>::max()) {
    *failure = Failure::Io("cannot read '" + path + "'", path, "too large to map");
    return {};
  }
  const auto size = static_cast<std::size_t>(f.image_->Size());
  f.bytes_ = f.image_->View(0, size);
  if (f.bytes_.size() != size) {
    *failure = Failure::Io("cannot read '" + path + "'", path, "it cannot be mapped");
    return {};
  }
  f.ok_ = true;
  return f;
}

}  // namespace sfx::packer
