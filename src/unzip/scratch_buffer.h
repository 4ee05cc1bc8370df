#pragma once
// Working bytes that are always written before they are read. They are left
// uninitialised: zero-filling a read-ahead block sized for large archives
// would touch every page of it for each small one.
#include <cstddef>
#include <memory>

namespace sfx::unzip {

class ScratchBuffer {
 public:
  ScratchBuffer() = default;
  explicit ScratchBuffer(std::size_t size) { Reserve(size); }

  // Makes room for at least `size` bytes; earlier contents are not kept.
  void Reserve(std::size_t size) {
    if (size <= size_) return;
    bytes_ = std::make_unique_for_overwrite<char[]>(size);
    size_ = size;
  }
  char* data() { return bytes_.get(); }
  const char* data() const { return bytes_.get(); }
  std::size_t size() const { return size_; }

 private:
  std::unique_ptr<char[]> bytes_;
  std::size_t size_ = 0;
};

}  // namespace sfx::unzip
