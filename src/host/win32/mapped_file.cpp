#include "host/win32/mapped_file.h"

namespace sfx::host::win32 {

std::optional<MappedFile> MappedFile::Open(const std::wstring& path) {
  MappedFile mapped;
  // Shared for reading only: the installer may be started twice, but nobody
  // may change it while it reads itself.
  mapped.file_.Reset(CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                                 FILE_ATTRIBUTE_NORMAL, nullptr));
  if (!mapped.file_) return std::nullopt;
  LARGE_INTEGER size{};
  if (!GetFileSizeEx(mapped.file_.Get(), &size)) return std::nullopt;
  // A 32-bit process cannot map more than its address space anyway.
  if (static_cast<unsigned long long>(size.QuadPart) > SIZE_MAX) return std::nullopt;
  mapped.size_ = static_cast<std::size_t>(size.QuadPart);
  if (mapped.size_ == 0) return mapped;
  mapped.mapping_.Reset(CreateFileMappingW(mapped.file_.Get(), nullptr, PAGE_READONLY, 0, 0, nullptr));
  if (!mapped.mapping_) return std::nullopt;
  mapped.view_.Reset(MapViewOfFile(mapped.mapping_.Get(), FILE_MAP_READ, 0, 0, 0));
  if (!mapped.view_) return std::nullopt;
  return mapped;
}

}  // namespace sfx::host::win32
