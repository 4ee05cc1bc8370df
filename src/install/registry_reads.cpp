/*
 * Turns a small root code and a one-string path into a registry seam call. Unknown roots are
 * refused before the registry is touched, and an unknown root, a failed read and an empty value
 * come out as the same empty result.
 */
#include "install/registry_reads.h"

namespace sfx::install {
namespace {

bool IsRootCode(int root) { return root >= 1 && root <= 5; }

}  // namespace

host::RegistryPath SplitRegistryPath(const AnsiText& path) {
  if (text::LastByte(path) == '\\') return {path, {}};
  const int at = text::FindLast(path, "\\");
  if (at == -1) return {path, {}};
  const int length = static_cast<int>(path.size());
  // Positions count from 1: for Software\App the backslash is at 9 of 12, so 8 bytes go left and 3
  // right.
  return {text::Left(path, at - 1), text::Right(path, length - at)};
}

bool RegistryEntryExists(host::Registry& registry, int root, const AnsiText& path) {
  if (!IsRootCode(root)) return false;
  return static_cast<bool>(registry.EntryExists(static_cast<host::RegistryRoot>(root), SplitRegistryPath(path)));
}

ByteBuffer ReadRegistryValue(host::Registry& registry, int root, const AnsiText& path) {
  if (!IsRootCode(root)) return {};
  host::RegistryValue value = registry.ReadValue(static_cast<host::RegistryRoot>(root), SplitRegistryPath(path));
  if (!value.status) return {};
  return std::move(value.data);
}

AnsiText ReadRegistryText(host::Registry& registry, int root, const AnsiText& path) {
  return text::FromBuffer(ReadRegistryValue(registry, root, path));
}

}  // namespace sfx::install
