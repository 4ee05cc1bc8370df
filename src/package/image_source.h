#pragma once
// The installer's own image read window by window.
//
// A package may approach 4 GiB while a 32-bit installer has 2 GiB of address
// space, so nobody maps the image whole: readers ask for one stretch at a
// time, at most WindowSize() bytes, and the source maps just that stretch
// (dropping the one before). The packer reads its inputs and outputs through
// the same sources, so it reads packages exactly as the installer does and
// its memory stays flat whatever the payload.
#include <cstddef>
#include <cstdint>

#include "text/byte_buffer.h"

namespace sfx::package {

// A stretch of an image: where it starts and how long it is. Positions are
// 64-bit because images pass 2 GiB.
struct ImageRange {
  std::uint64_t offset = 0;
  std::uint64_t size = 0;

  bool empty() const { return size == 0; }
  std::uint64_t end() const { return offset + size; }
  friend bool operator==(const ImageRange&, const ImageRange&) = default;
};

// The bytes of a stretch of bytes in memory, as ranges over a buffer give.
inline ByteView Slice(ByteView bytes, ImageRange range) {
  return bytes.substr(static_cast<std::size_t>(range.offset), static_cast<std::size_t>(range.size));
}

class ImageSource {
 public:
  virtual ~ImageSource() = default;
  virtual std::uint64_t Size() const = 0;
  // The most a single View may ask for.
  virtual std::size_t WindowSize() const = 0;
  // The bytes [offset, offset + length), valid until the next View on this
  // source. Empty when the stretch runs past the end, is longer than the
  // window, or cannot be mapped (the address space is full, the file
  // shrank): callers treat that as bytes they could not read.
  virtual ByteView View(std::uint64_t offset, std::size_t length) = 0;
};

// Bytes already in memory, handed out in windows of at most `window` bytes,
// so that code written for mapped images runs over a buffer too, and tests
// can make windows as small as they like.
class MemoryImageSource final : public ImageSource {
 public:
  explicit MemoryImageSource(ByteView bytes, std::size_t window = static_cast<std::size_t>(-1))
      : bytes_(bytes), window_(window) {}
  std::uint64_t Size() const override { return bytes_.size(); }
  std::size_t WindowSize() const override { return window_; }
  ByteView View(std::uint64_t offset, std::size_t length) override {
    if (length > window_ || offset > bytes_.size() || length > bytes_.size() - offset) return {};
    return bytes_.substr(static_cast<std::size_t>(offset), length);
  }

 private:
  ByteView bytes_;
  std::size_t window_;
};

}  // namespace sfx::package
