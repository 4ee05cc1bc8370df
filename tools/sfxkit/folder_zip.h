#pragma once
// Writing a folder as the ZIP archive an installer carries, in two steps: a
// walk that finds every problem at once, then the zipping.
#include <cstdint>
#include <ctime>
#include <optional>
#include <string>
#include <vector>

#include "text/ansi_text.h"

namespace sfx::packer {

class Progress;

struct FolderEntry {
  std::string path;  // on disk
  AnsiText name;     // in the archive: code page 936, "/" separators, folders end in "/"
  bool folder = false;
  std::uint64_t size = 0;
  std::time_t modified = 0;
};

// The folders and files below `folder` in the order the archive needs them:
// every folder before what it holds, names in byte order. `.git` and what
// matches an `excludes` glob (glob_match.h, on the path below `folder` or on the
// name alone) are left out. Every name that cannot be installed (a
// character outside code page 936, longer than 259 bytes, a link, a special
// file, 4 GiB or more) is added to `errors`.
std::vector<FolderEntry> CollectFolder(const std::string& folder, const std::vector<std::string>& excludes,
                                       std::vector<std::string>* errors);

// Zips `entries` into `zipPath`, deflated at `level`, each with a DOS time
// and an extended timestamp (UTC) of its modification time, which is
// clamped to `latest` when given (SOURCE_DATE_EPOCH). Empty on success; else
// the path and what went wrong.
std::string ZipEntries(const std::vector<FolderEntry>& entries, const std::string& zipPath, int level,
                       std::optional<std::time_t> latest, Progress* progress);

}  // namespace sfx::packer
