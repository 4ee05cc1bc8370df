#pragma once
// A whole file mapped read-only, so that hashing or reading a 300 MB
// installer never copies it.
#include <string>

#include "failure.h"
#include "text/byte_buffer.h"

namespace sfx::packer {

class MappedFile {
 public:
  MappedFile() = default;
  ~MappedFile();
  MappedFile(MappedFile&& other) noexcept;
  MappedFile& operator=(MappedFile&& other) noexcept;
  MappedFile(const MappedFile&) = delete;
  MappedFile& operator=(const MappedFile&) = delete;

  // On failure `failure` says why (with the path) and the result is empty.
  static MappedFile Open(const std::string& path, Failure* failure);

  ByteView bytes() const { return {static_cast<const char*>(data_), size_}; }
  bool ok() const { return ok_; }

 private:
  // How the system lets go of a mapping (posix/, win32/).
  static void Unmap(void* data, std::size_t size);

  void* data_ = nullptr;
  std::size_t size_ = 0;
  bool ok_ = false;
};

}  // namespace sfx::packer
