#include <windows.h>

#include "hostile/planted_links.h"

namespace sfx::testing {

bool PlantSymbolicLink(const std::filesystem::path& link, const std::filesystem::path& target, bool toFolder) {
  // Unprivileged creation is allowed in developer mode; older systems refuse
  // it, and Wine 8 reports success without making anything. Only a link the
  // system then shows as one counts; otherwise the case is skipped.
  const DWORD flags = toFolder ? SYMBOLIC_LINK_FLAG_DIRECTORY : 0;
  if (!CreateSymbolicLinkW(link.wstring().c_str(), target.wstring().c_str(),
                           flags | SYMBOLIC_LINK_FLAG_ALLOW_UNPRIVILEGED_CREATE)) {
    CreateSymbolicLinkW(link.wstring().c_str(), target.wstring().c_str(), flags);
  }
  return IsSymbolicLink(link);
}

bool PlantHardLink(const std::filesystem::path& link, const std::filesystem::path& existing) {
  return CreateHardLinkW(link.wstring().c_str(), existing.wstring().c_str(), nullptr) != FALSE;
}

bool IsSymbolicLink(const std::filesystem::path& path) {
  const DWORD a = GetFileAttributesW(path.wstring().c_str());
  return a != INVALID_FILE_ATTRIBUTES && (a & FILE_ATTRIBUTE_REPARSE_POINT);
}

}  // namespace sfx::testing
