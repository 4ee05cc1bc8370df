#pragma once
// An installer, a package block or an archive opened as the installer reads
// its own image: mapped one window at a time.
#include <cstddef>
#include <memory>
#include <string>
#include <utility>

#include "failure.h"
#include "package/image_source.h"

namespace sfx::packer {

// nullptr when the file cannot be opened or mapped; `failure` says why,
// with the path.
std::unique_ptr<package::ImageSource> OpenImageFile(const std::string& path, std::size_t window, Failure* failure);

// A stretch of another image, seen as an image of its own (the archive
// inside an installer).
class ImageSlice final : public package::ImageSource {
 public:
  ImageSlice(std::unique_ptr<package::ImageSource> image, package::ImageRange range)
      : image_(std::move(image)), range_(range) {}
  std::uint64_t Size() const override { return range_.size; }
  std::size_t WindowSize() const override { return image_->WindowSize(); }
  ByteView View(std::uint64_t offset, std::size_t length) override {
    if (offset > range_.size || length > range_.size - offset) return {};
    return image_->View(range_.offset + offset, length);
  }

 private:
  std::unique_ptr<package::ImageSource> image_;
  package::ImageRange range_;
};

}  // namespace sfx::packer
