/*
 * Walks the folder once, ticking off globs in a shared flag list while counting down those still
 * unmatched. UnusedExcludes then returns the unticked ones in their given order.
 */
#include "unused_excludes.h"

#include <filesystem>

#include "glob_match.h"
#include "utf8_path.h"

namespace sfx::packer {
namespace {

namespace fs = std::filesystem;

// Marks every glob that matches; true when one did. Stops looking once all
// have matched.
void Look(const fs::path& dir, const std::string& relative, const std::vector<std::string>& excludes,
          std::vector<bool>& used, std::size_t& unused) {
  std::error_code ec;
  for (const auto& e : fs::directory_iterator(dir, ec)) {
    if (unused == 0) return;
    const std::string name = Utf8FromPath(e.path().filename());
    if (name == ".git") continue;
    const std::string rel = relative.empty() ? name : relative + "/" + name;
    bool excluded = false;
    for (std::size_t i = 0; i < excludes.size(); ++i) {
      // For src/a.tmp a glob is tried on src/a.tmp and then on a.tmp.
      if (!GlobMatch(excludes[i], rel, true) && !GlobMatch(excludes[i], name, false)) continue;
      excluded = true;
      // A glob matching several entries lowers the count once, so zero means all have matched.
      if (!used[i]) used[i] = true, --unused;
    }
    std::error_code kind;
    // Entering a linked folder could loop or leave the tree.
    if (!excluded && e.is_directory(kind) && !e.is_symlink(kind)) Look(e.path(), rel, excludes, used, unused);
  }
}

}  // namespace

std::vector<std::string> UnusedExcludes(const std::string& folder, const std::vector<std::string>& excludes) {
  std::vector<bool> used(excludes.size(), false);
  std::size_t unused = excludes.size();
  Look(PathFromUtf8(folder), "", excludes, used, unused);
  std::vector<std::string> out;
  for (std::size_t i = 0; i < excludes.size(); ++i)
    if (!used[i]) out.push_back(excludes[i]);
  return out;
}

}  // namespace sfx::packer
