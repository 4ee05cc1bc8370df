#include "mapped_file.h"

#include <windows.h>

#include "host/win32/scoped_handles.h"
#include "text/win32/wide_text.h"
#include "win32/system_message.h"

namespace sfx::packer {
namespace {

using host::win32::FileHandle;
using host::win32::KernelHandle;

// Opens for reading and keeps the handle only for a file on a disk: a pipe
// or a device is refused rather than read from, as are folders.
FileHandle OpenRegular(const std::string& path, std::string* error) {
  FileHandle file(CreateFileW(text::Utf8ToWide(path).c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr,
                              OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL | FILE_FLAG_SEQUENTIAL_SCAN, nullptr));
  if (!file) {
    const DWORD code = GetLastError();
    const DWORD attributes = GetFileAttributesW(text::Utf8ToWide(path).c_str());
    if (attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY))
      *error = "'" + path + "' is not a regular file";
    else
      *error = "cannot open '" + path + "': " + win32::SystemMessage(code);
    return file;
  }
  if (GetFileType(file.Get()) != FILE_TYPE_DISK) {
    *error = "'" + path + "' is not a regular file";
    return FileHandle(INVALID_HANDLE_VALUE);
  }
  return file;
}

}  // namespace

void MappedFile::Unmap(void* data, std::size_t) { UnmapViewOfFile(data); }

std::string RegularFileProblem(const std::string& path) {
  std::string error;
  OpenRegular(path, &error);
  return error;
}

MappedFile MappedFile::Open(const std::string& path, std::string* error) {
  MappedFile f;
  const FileHandle file = OpenRegular(path, error);
  if (!file) return f;
  LARGE_INTEGER size{};
  if (!GetFileSizeEx(file.Get(), &size)) {
    *error = "cannot read '" + path + "': " + win32::SystemMessage(GetLastError());
    return f;
  }
  if (static_cast<unsigned long long>(size.QuadPart) > SIZE_MAX) {
    *error = "cannot read '" + path + "': too large to map";
    return f;
  }
  f.size_ = static_cast<std::size_t>(size.QuadPart);
  if (f.size_ > 0) {
    // The view keeps the file mapped after both handles are closed.
    const KernelHandle mapping(CreateFileMappingW(file.Get(), nullptr, PAGE_READONLY, 0, 0, nullptr));
    void* p = mapping ? MapViewOfFile(mapping.Get(), FILE_MAP_READ, 0, 0, 0) : nullptr;
    if (p == nullptr) {
      *error = "cannot read '" + path + "': " + win32::SystemMessage(GetLastError());
      f.size_ = 0;
      return f;
    }
    f.data_ = p;
  }
  f.ok_ = true;
  return f;
}

}  // namespace sfx::packer
