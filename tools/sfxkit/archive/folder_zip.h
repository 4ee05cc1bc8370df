#pragma once
// Writing a folder as the ZIP archive an installer carries, in two steps: a
// walk that finds every problem at once, then the zipping.
#include <cstdint>
#include <ctime>
#include <optional>
#include <string>
#include <vector>

#include "parallel_deflate.h"
#include "text/ansi_text.h"
#include "text/byte_buffer.h"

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
// character outside code page 936, longer than 259 bytes, one Windows
// cannot create or that lands on the same file as another once letter case
// is ignored, a link, a special file, 4 GiB or more) is added to `errors`,
// judged by the installer's own rules for entry names. The globs that left
// nothing out go to `unusedExcludes` when given.
std::vector<FolderEntry> CollectFolder(const std::string& folder, const std::vector<std::string>& excludes,
                                       std::vector<std::string>* errors,
                                       std::vector<std::string>* unusedExcludes = nullptr);

// Where the archive goes: bytes at positions from its first byte. The ZIP
// writer returns to each entry's local header to complete it once the
// entry's data is written; every byte before the position given to
// Settled() is final.
class ArchiveOutput {
 public:
  virtual ~ArchiveOutput() = default;
  virtual bool WriteAt(std::uint64_t offset, ByteView bytes) = 0;
  virtual bool Settled(std::uint64_t end) = 0;
};

// Zips `entries` into `out`, deflated at `level`, each with a DOS time
// and an extended timestamp (UTC) of its modification time, which is
// clamped to `latest` when given (SOURCE_DATE_EPOCH). Empty on success; else
// what went wrong, with the path at fault (when `out` refused a write, the
// caller asks it why). The bytes are the same whatever the number of
// threads in `split`.
std::string ZipEntries(const std::vector<FolderEntry>& entries, ArchiveOutput& out, int level,
                       std::optional<std::time_t> latest, Progress* progress, const DeflateSplit& split = {});

}  // namespace sfx::packer
