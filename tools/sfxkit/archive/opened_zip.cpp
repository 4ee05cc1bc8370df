#include "opened_zip.h"

#include <algorithm>

#include "image_file.h"
#include "image_read_file.h"
#include "package/image_reader.h"

namespace sfx::packer {

OpenedZip::OpenedZip(std::unique_ptr<package::ImageSource> image) : image_(std::move(image)) {
  stream_ = std::make_unique<unzip::ArchiveStream>(std::make_unique<ImageReadFile>(*image_));
  zlib_filefunc64_def hooks = stream_->Hooks();
  // The name is the stream's own business: it reads only the image.
  zip_ = unzOpen2_64("archive", &hooks);
}

OpenedZip::~OpenedZip() {
  if (zip_) unzClose(zip_);  // closes the stream through the hooks
}

std::unique_ptr<OpenedZip> OpenedZip::Open(const std::string& path, Failure* failure) {
  auto image = OpenImageFile(path, package::DefaultImageWindow(), failure);
  if (!image) return nullptr;
  return std::unique_ptr<OpenedZip>(new OpenedZip(std::move(image)));
}

ByteView OpenedZip::Tail(std::uint64_t size) {
  const std::uint64_t n = std::min({size, image_->Size(), static_cast<std::uint64_t>(image_->WindowSize())});
  return image_->View(image_->Size() - n, static_cast<std::size_t>(n));
}

}  // namespace sfx::packer
