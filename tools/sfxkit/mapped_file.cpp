/*
 * Passes ownership of a file mapping from one MappedFile to another, and writes byte pieces to a
 * path through an AtomicFile.
 */
#include "mapped_file.h"

#include <utility>

#include "atomic_file.h"

namespace sfx::packer {

MappedFile::~MappedFile() {
  if (data_ && size_ > 0) Unmap(data_, size_);
}

MappedFile::MappedFile(MappedFile&& other) noexcept
    : data_(std::exchange(other.data_, nullptr)), size_(std::exchange(other.size_, 0)), ok_(std::exchange(other.ok_, false)) {}

MappedFile& MappedFile::operator=(MappedFile&& other) noexcept {
  if (this != &other) {
    // The old mapping goes first, as its address is overwritten below; the self-move test keeps
    // this from unmapping the bytes being moved.
    if (data_ && size_ > 0) Unmap(data_, size_);
    data_ = std::exchange(other.data_, nullptr);
    size_ = std::exchange(other.size_, 0);
    ok_ = std::exchange(other.ok_, false);
  }
  return *this;
}

bool WriteFileAtomically(const std::string& path, std::initializer_list<ByteView> parts, bool executable,
                         std::string* error) {
  AtomicFile file(path, executable, error);
  for (ByteView part : parts) file.Write(part);
  if (file.Finish() && file.Commit()) return true;
  *error = file.error();
  return false;
}

}  // namespace sfx::packer
