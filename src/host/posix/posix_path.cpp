/*
 * Separators are changed while the text is still code page 936, because a two-byte character's
 * second byte can equal a backslash; only then is the name converted.
 */
#include "host/posix/posix_path.h"

#include "text/codepage.h"

namespace sfx::host::posix {
namespace {

bool IsAscii(const std::string& s) {
  for (const char c : s) {
    if (static_cast<unsigned char>(c) >= 0x80) return false;
  }
  return true;
}

}  // namespace

std::string ToPosixPath(const AnsiText& path) {
  std::string mapped;
  mapped.reserve(path.size());
  for (std::size_t i = 0, next; i < path.size(); i = next) {
    next = text::NextCharacter(path, i);
    if (next - i == 2) {
      mapped.append(path, i, 2);
    } else {
      mapped += path[i] == '\\' ? '/' : path[i];
    }
  }
  if (IsAscii(mapped)) return mapped;
  // On failure the bytes stay unconverted, but their separators are already changed.
  if (auto utf8 = text::Cp936ToUtf8(mapped)) return *utf8;
  return mapped;
}

AnsiText FromPosixPath(const std::string& path) {
  if (IsAscii(path)) return path;
  if (auto cp936 = text::Utf8ToCp936(path)) return *cp936;
  return path;
}

}  // namespace sfx::host::posix
