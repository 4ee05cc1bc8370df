/*
 * Converts a UTF-8 path to code page 936 first and swaps the separators afterwards, byte by byte.
 * No two-byte character of that code page contains the byte of "/".
 */
#include "installer_path.h"

#include "text/codepage.h"

namespace sfx::packer {

std::optional<AnsiText> ToInstallerPath(const std::string& utf8Path, std::string* error) {
  std::size_t bad = 0;
  auto cp936 = text::Utf8ToCp936(utf8Path, &bad);
  if (!cp936) {
    *error = "the path has a character that code page 936 cannot hold (byte " + std::to_string(bad) + ")";
    return std::nullopt;
  }
  for (char& c : *cp936) {
    if (c == '/') c = '\\';
  }
  return cp936;
}

}  // namespace sfx::packer
