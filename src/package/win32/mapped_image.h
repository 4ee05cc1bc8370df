#pragma once
// The installer's own file, mapped read-only one window at a time: a 32-bit
// process has no room to map a package of several gigabytes whole, and
// mapping only the window in use keeps the address space it takes small
// whatever the package's size.
#include <windows.h>

#include <memory>
#include <string>

#include "host/win32/scoped_handles.h"
#include "package/image_source.h"

namespace sfx::package::win32 {

class MappedImage final : public ImageSource {
 public:
  // nullptr when the file cannot be opened or mapped. The file stays open,
  // shared for reading only: nobody may change it while it is read.
  static std::unique_ptr<MappedImage> Open(const std::wstring& path, std::size_t window);
  // The same over a file the caller opened for reading, with the sharing it
  // chose; nullptr when it cannot be mapped.
  static std::unique_ptr<MappedImage> Adopt(host::win32::FileHandle file, std::size_t window);

  std::uint64_t Size() const override { return size_; }
  std::size_t WindowSize() const override { return window_; }
  ByteView View(std::uint64_t offset, std::size_t length) override;

 private:
  MappedImage() = default;

  host::win32::FileHandle file_;
  host::win32::KernelHandle mapping_;  // none for an empty file
  host::win32::MappedView view_;
  std::uint64_t size_ = 0;
  std::size_t window_ = 0;
  std::uint64_t viewOffset_ = 0;
  std::size_t viewLength_ = 0;
};

}  // namespace sfx::package::win32
