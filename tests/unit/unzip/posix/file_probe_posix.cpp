/*
 * Reads a real file's attributes and write time through POSIX stat and gives them in Windows
 * terms; a failed stat gives zero or a default time.
 */
#include <sys/stat.h>

#include "unzip/scratch_folder.h"

namespace sfx::testing {

std::uint32_t ProbeAttributes(const std::filesystem::path& path) {
  struct stat st{};
  if (::stat(path.c_str(), &st) != 0) return 0;
  std::uint32_t a = S_ISDIR(st.st_mode) ? host::kAttrDirectory : 0;
  if (!(st.st_mode & S_IWUSR)) a |= host::kAttrReadOnly;
  return a == 0 ? host::kAttrNormal : a;
}

host::FileTime ProbeWriteTime(const std::filesystem::path& path) {
  struct stat st{};
  if (::stat(path.c_str(), &st) != 0) return {};
  // Unix second 0 becomes 116444736000000000 ticks of 100 ns since 1601.
  const std::int64_t ticks = (static_cast<std::int64_t>(st.st_mtim.tv_sec) + 11'644'473'600LL) * 10'000'000LL +
                             st.st_mtim.tv_nsec / 100;
  return host::FileTime{static_cast<std::uint64_t>(ticks)};
}

}  // namespace sfx::testing
