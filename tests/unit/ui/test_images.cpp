/*
 * Finds and reads the picture files of unpacked source packages. SourcesRoot picks the folder,
 * SourceImages searches it for a package's subfolder, and the other two list and load files. A
 * folder that cannot be opened counts as empty, which lets tests skip.
 */
#include "unit/ui/test_images.h"

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <system_error>

namespace sfx::test {

std::filesystem::path SourcesRoot() {
  // A variable that is set but empty counts as unset.
  if (const char* env = std::getenv("SFXKIT_DEPS_SOURCES_DIR"); env != nullptr && *env != '\0') return env;
  return SFX_DEPS_SOURCES_DIR;
}

std::optional<std::filesystem::path> SourceImages(std::string_view package, std::string_view subdir) {
  std::error_code ec;
  std::vector<std::filesystem::path> candidates;
  for (const auto& entry : std::filesystem::directory_iterator(SourcesRoot(), ec)) {
    if (entry.path().filename().string().starts_with(package)) candidates.push_back(entry.path());
  }
  // Directory order is unspecified; sorting makes the choice between several matching folders
  // repeatable.
  std::sort(candidates.begin(), candidates.end());
  for (const auto& dir : candidates) {
    const auto found = dir / subdir;
    if (std::filesystem::is_directory(found, ec)) return found;
  }
  return std::nullopt;
}

std::vector<std::filesystem::path> FilesEndingIn(const std::filesystem::path& dir, std::string_view suffix) {
  std::vector<std::filesystem::path> out;
  std::error_code ec;
  for (const auto& entry : std::filesystem::directory_iterator(dir, ec)) {
    if (entry.is_regular_file() && entry.path().filename().string().ends_with(suffix)) out.push_back(entry.path());
  }
  std::sort(out.begin(), out.end());
  return out;
}

ByteBuffer ReadWholeFile(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  // A file that cannot be opened gives an empty buffer, not an error.
  return ByteBuffer(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

}  // namespace sfx::test
