/*
 * Cuts the folder part off an entry's path, tests its form, and creates its levels from the
 * outermost in.
 */
#include "unzip/relative_folders.h"

namespace sfx::unzip {
namespace {

bool IsSeparator(char c) { return c == '/' || c == '\\'; }

// The bytes before the last "/" or "\\" byte, found byte by byte.
AnsiText FolderPart(const AnsiText& path) {
  for (std::size_t i = path.size(); i-- > 0;) {
    if (IsSeparator(path[i])) return path.substr(0, i);
  }
  return {};
}

bool IsRelativeWithoutParent(const AnsiText& folder) {
  if (IsSeparator(folder[0]) || (folder.size() > 1 && folder[1] == ':')) return false;
  return text::Find(folder, "..\\") == -1 && text::Find(folder, "../") == -1;
}

}  // namespace

void CreateRelativeFolders(host::FileSystem& fs, const AnsiText& baseFolder, const AnsiText& filePath) {
  const AnsiText folder = FolderPart(filePath);
  // The empty test also keeps folder[0] valid in the check after it; a bare "x" and "/x" both end
  // here.
  if (folder.empty() || !IsRelativeWithoutParent(folder)) return;
  // For "a/b/c.txt" the loop creates "a", and the call after it "a/b".
  for (std::size_t i = 0; i < folder.size(); ++i) {
    if (IsSeparator(folder[i])) fs.CreateFolder(baseFolder + folder.substr(0, i));
  }
  fs.CreateFolder(baseFolder + folder);
}

}  // namespace sfx::unzip
