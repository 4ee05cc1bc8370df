#pragma once
// A whole file mapped read-only, so that hashing or reading a 300 MB
// installer never copies it.
#include <string>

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

  // On failure `error` says why (with the path) and the result is empty.
  static MappedFile Open(const std::string& path, std::string* error);

  ByteView bytes() const { return {static_cast<const char*>(data_), size_}; }
  bool ok() const { return ok_; }

 private:
  // How the system lets go of a mapping (posix/, win32/).
  static void Unmap(void* data, std::size_t size);

  void* data_ = nullptr;
  std::size_t size_ = 0;
  bool ok_ = false;
};

// Empty when `path` is a regular file that can be opened for reading;
// otherwise why not, with the path. Never waits: a FIFO or a device is
// refused rather than opened for a read that might never return.
std::string RegularFileProblem(const std::string& path);

}  // namespace sfx::packer
