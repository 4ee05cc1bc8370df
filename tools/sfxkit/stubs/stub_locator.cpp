/*
 * Looks for a stub in the two folders derived from the running program's own path and returns the
 * first regular file found.
 */
#include "stub_locator.h"

#include <filesystem>
#include <vector>

#include "file_access.h"
#include "utf8_path.h"

namespace sfx::packer {

std::string FindStub(const std::string& arch) {
  namespace fs = std::filesystem;
  const std::string name = "sfxkit-stub-" + arch + ".exe";
  std::vector<fs::path> dirs;
  std::error_code ec;
  const fs::path self = PathFromUtf8(OwnProgramPath());
  // Without a known program path no folder is searched, not even the current one.
  if (!self.empty()) {
    dirs.push_back(self.parent_path());
    dirs.push_back(self.parent_path() / ".." / "share" / "sfxkit");
  }
  for (const auto& dir : dirs) {
    if (fs::is_regular_file(dir / name, ec)) return Utf8FromPath(dir / name);
  }
  return {};
}

}  // namespace sfx::packer
