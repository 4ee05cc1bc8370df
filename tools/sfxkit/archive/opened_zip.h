#pragma once
// A ZIP file opened for minizip as the installer opens its archive: through
// the installer's own archive stream, here over the file mapped window by
// window.
#include <memory>
#include <string>

#include <minizip/unzip.h>

#include "failure.h"
#include "package/image_source.h"
#include "text/byte_buffer.h"
#include "unzip/archive_stream.h"

namespace sfx::packer {

class OpenedZip {
 public:
  // nullptr with `failure` saying why when the file cannot be read. A file
  // minizip cannot open as a ZIP still opens: get() is then null.
  static std::unique_ptr<OpenedZip> Open(const std::string& path, Failure* failure);
  ~OpenedZip();
  OpenedZip(const OpenedZip&) = delete;
  OpenedZip& operator=(const OpenedZip&) = delete;

  unzFile get() const { return zip_; }
  std::uint64_t size() const { return image_->Size(); }
  // The last `size` bytes of the file (fewer when it is shorter), where the
  // end record is looked for; valid until the next call.
  ByteView Tail(std::uint64_t size);

 private:
  explicit OpenedZip(std::unique_ptr<package::ImageSource> image);
  std::unique_ptr<package::ImageSource> image_;
  std::unique_ptr<unzip::ArchiveStream> stream_;
  unzFile zip_ = nullptr;
};

}  // namespace sfx::packer
