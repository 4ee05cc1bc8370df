#pragma once
// An image file on a POSIX system, mapped one window at a time. Only the
// current window is mapped, so even the pages of a multi-gigabyte file that
// were read count once against the process's memory.
#include <memory>
#include <string>

#include "package/image_source.h"

namespace sfx::package::posix {

class MappedImage final : public ImageSource {
 public:
  // nullptr when the file cannot be opened or is no regular file; `error`
  // says why, with the path.
  static std::unique_ptr<MappedImage> Open(const std::string& path, std::size_t window, std::string* error);
  ~MappedImage() override;
  MappedImage(const MappedImage&) = delete;
  MappedImage& operator=(const MappedImage&) = delete;

  std::uint64_t Size() const override { return size_; }
  std::size_t WindowSize() const override { return window_; }
  ByteView View(std::uint64_t offset, std::size_t length) override;

 private:
  MappedImage(int fd, std::uint64_t size, std::size_t window) : fd_(fd), size_(size), window_(window) {}
  void Unmap();

  int fd_;
  std::uint64_t size_;
  std::size_t window_;
  // The mapping in place: its first byte's file offset, address and length.
  std::uint64_t mappedOffset_ = 0;
  void* mapped_ = nullptr;
  std::size_t mappedLength_ = 0;
};

}  // namespace sfx::package::posix
