/*
 * Asks Windows for a file's attributes and last write time; a failed call gives zero or a default
 * time.
 */
#include <windows.h>

#include "unzip/scratch_folder.h"

namespace sfx::testing {

std::uint32_t ProbeAttributes(const std::filesystem::path& path) {
  const DWORD a = GetFileAttributesW(path.wstring().c_str());
  return a == INVALID_FILE_ATTRIBUTES ? 0 : static_cast<std::uint32_t>(a);
}

host::FileTime ProbeWriteTime(const std::filesystem::path& path) {
  WIN32_FILE_ATTRIBUTE_DATA data{};
  if (!GetFileAttributesExW(path.wstring().c_str(), GetFileExInfoStandard, &data)) return {};
  // The high half is widened to 64 bits first, since shifting a 32-bit value by 32 is undefined.
  return host::FileTime{static_cast<std::uint64_t>(data.ftLastWriteTime.dwHighDateTime) << 32 |
                        data.ftLastWriteTime.dwLowDateTime};
}

}  // namespace sfx::testing
