#include "mapped_file.h"

#include <utility>

namespace sfx::packer {

MappedFile::~MappedFile() {
  if (data_ && size_ > 0) Unmap(data_, size_);
}

MappedFile::MappedFile(MappedFile&& other) noexcept
    : data_(std::exchange(other.data_, nullptr)), size_(std::exchange(other.size_, 0)), ok_(std::exchange(other.ok_, false)) {}

MappedFile& MappedFile::operator=(MappedFile&& other) noexcept {
  if (this != &other) {
    if (data_ && size_ > 0) Unmap(data_, size_);
    data_ = std::exchange(other.data_, nullptr);
    size_ = std::exchange(other.size_, 0);
    ok_ = std::exchange(other.ok_, false);
  }
  return *this;
}

}  // namespace sfx::packer
