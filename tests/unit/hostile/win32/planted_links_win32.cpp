#include <windows.h>

#include "hostile/planted_links.h"

namespace sfx::testing {

bool PlantSymbolicLink(const std::filesystem::path& link, const std::filesystem::path& target, bool toFolder) {
  // Unprivileged creation is allowed in developer mode; older systems (and
  // some Wine versions) refuse it, and the case is then skipped.
  DWORD flags = toFolder ? SYMBOLIC_LINK_FLAG_DIRECTORY : 0;
  if (CreateSymbolicLinkW(link.wstring().c_str(), target.wstring().c_str(),
                          flags | SYMBOLIC_LINK_FLAG_ALLOW_UNPRIVILEGED_CREATE)) {
    return true;
  }
  if (CreateSymbolicLinkW(link.wstring().c_str(), target.wstring().c_str(), flags)) return true;
  return false;
}

bool PlantHardLink(const std::filesystem::path& link, const std::filesystem::path& existing) {
  return CreateHardLinkW(link.wstring().c_str(), existing.wstring().c_str(), nullptr) != FALSE;
}

bool IsSymbolicLink(const std::filesystem::path& path) {
  const DWORD a = GetFileAttributesW(path.wstring().c_str());
  return a != INVALID_FILE_ATTRIBUTES && (a & FILE_ATTRIBUTE_REPARSE_POINT);
}

}  // namespace sfx::testing
