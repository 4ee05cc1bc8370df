/*
 * Makes and recognises links through direct POSIX calls, where a result of 0 means success; the
 * folder flag goes unused because a POSIX symbolic link has no separate folder kind.
 */
#include <sys/stat.h>
#include <unistd.h>

#include "hostile/planted_links.h"

namespace sfx::testing {

bool PlantSymbolicLink(const std::filesystem::path& link, const std::filesystem::path& target, bool) {
  return ::symlink(target.c_str(), link.c_str()) == 0;
}

bool PlantHardLink(const std::filesystem::path& link, const std::filesystem::path& existing) {
  return ::link(existing.c_str(), link.c_str()) == 0;
}

bool IsSymbolicLink(const std::filesystem::path& path) {
  // lstat describes the link itself; stat would follow it and report the target.
  struct stat st{};
  return ::lstat(path.c_str(), &st) == 0 && S_ISLNK(st.st_mode);
}

}  // namespace sfx::testing
