#pragma once
// A whole file mapped read-only, so that hashing or reading a 300 MB
// installer never copies it: the installer's own image mapping, with one
// window as large as the file.
#include <memory>
#include <string>

#include "failure.h"
#include "package/image_source.h"
#include "text/byte_buffer.h"

namespace sfx::packer {

class MappedFile {
 public:
  MappedFile() = default;

  // On failure `failure` says why (with the path) and the result is empty.
  static MappedFile Open(const std::string& path, Failure* failure);

  ByteView bytes() const { return bytes_; }
  bool ok() const { return ok_; }

 private:
  std::unique_ptr<package::ImageSource> image_;
  ByteView bytes_;
  bool ok_ = false;
};

}  // namespace sfx::packer
