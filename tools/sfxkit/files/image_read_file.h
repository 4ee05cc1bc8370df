#pragma once
// An image as a read-only file for the extraction code and minizip: every
// read is a copy out of the image's current window, so no more than a
// window is ever mapped and nothing is written anywhere.
#include <algorithm>
#include <cstring>
#include <memory>

#include "host/read_only_file.h"
#include "package/image_source.h"

namespace sfx::packer {

class ImageReadFile final : public host::ReadOnlyFile {
 public:
  explicit ImageReadFile(package::ImageSource& image) : image_(image) {}

  // The image is mapped already: a stretch that fits its window is lent.
  std::unique_ptr<host::FileView> MapForReading(std::uint64_t offset, std::size_t size) override {
    const ByteView piece = size > 0 ? image_.View(offset, size) : ByteView();
    if (piece.size() != size || size == 0) return nullptr;
    return std::make_unique<host::FileView>(const_cast<char*>(piece.data()), size);
  }

 protected:
  std::uint64_t Size() const override { return image_.Size(); }
  std::int64_t ReadAt(std::uint64_t offset, void* into, std::size_t size) override {
    std::size_t done = 0;
    while (done < size) {
      const std::size_t want = std::min(size - done, image_.WindowSize());
      const ByteView piece = image_.View(offset + done, want);
      if (piece.size() != want) break;
      std::memcpy(static_cast<char*>(into) + done, piece.data(), want);
      done += want;
    }
    return done > 0 ? static_cast<std::int64_t>(done) : -1;
  }

 private:
  package::ImageSource& image_;
};

}  // namespace sfx::packer
