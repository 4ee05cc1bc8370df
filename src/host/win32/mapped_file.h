#pragma once
// A whole file mapped read-only: the installer reads its own package in
// place instead of copying hundreds of megabytes.
#include <optional>
#include <string>

#include "host/win32/scoped_handles.h"
#include "text/byte_buffer.h"

namespace sfx::host::win32 {

class MappedFile {
 public:
  // nullopt when the file cannot be opened or mapped. An empty file maps
  // to no bytes.
  static std::optional<MappedFile> Open(const std::wstring& path);

  ByteView Bytes() const { return {static_cast<const char*>(view_.Get()), size_}; }

 private:
  FileHandle file_;
  KernelHandle mapping_;
  MappedView view_;
  std::size_t size_ = 0;
};

}  // namespace sfx::host::win32
