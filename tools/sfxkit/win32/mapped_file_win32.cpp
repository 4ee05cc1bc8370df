/*
 * Maps a whole file read-only into memory. Open checks the size, maps the view and sets ok_ as its
 * last step, so an early return leaves ok_ unset and the reason in `failure`.
 */
#include "mapped_file.h"

#include <windows.h>

#include "host/win32/scoped_handles.h"
#include "win32/regular_file.h"
#include "win32/system_message.h"

namespace sfx::packer {
namespace {

using host::win32::FileHandle;
using host::win32::KernelHandle;
using win32::OpenRegularFile;

// What the packer reads whole (texts, pictures, archives): nobody may write
// it meanwhile.
constexpr DWORD kShare = FILE_SHARE_READ;

}  // namespace

void MappedFile::Unmap(void* data, std::size_t) { UnmapViewOfFile(data); }

MappedFile MappedFile::Open(const std::string& path, Failure* failure) {
  MappedFile f;
  const FileHandle file = OpenRegularFile(path, kShare, failure);
  if (!file) return f;
  LARGE_INTEGER size{};
  if (!GetFileSizeEx(file.Get(), &size)) {
    *failure = Failure::Io("cannot read '" + path + "'", path, win32::SystemMessage(GetLastError()));
    return f;
  }
  // Where size_t has 32 bits, a 5 GiB file would be cut to 1 GiB by the cast below.
  if (static_cast<unsigned long long>(size.QuadPart) > SIZE_MAX) {
    *failure = Failure::Io("cannot read '" + path + "'", path, "too large to map");
    return f;
  }
  f.size_ = static_cast<std::size_t>(size.QuadPart);
  // Windows refuses to map an empty file, so that one succeeds with size 0 and no view.
  if (f.size_ > 0) {
    // The view keeps the file mapped after both handles are closed.
    const KernelHandle mapping(CreateFileMappingW(file.Get(), nullptr, PAGE_READONLY, 0, 0, nullptr));
    void* p = mapping ? MapViewOfFile(mapping.Get(), FILE_MAP_READ, 0, 0, 0) : nullptr;
    if (p == nullptr) {
      *failure = Failure::Io("cannot read '" + path + "'", path, win32::SystemMessage(GetLastError()));
      // Without a view the object must not claim any bytes.
      f.size_ = 0;
      return f;
    }
    f.data_ = p;
  }
  f.ok_ = true;
  return f;
}

}  // namespace sfx::packer
