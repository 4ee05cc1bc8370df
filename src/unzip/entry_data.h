#pragma once
// An entry's data read out of the archive into memory ahead of its file,
// and how reading it ended, so that writing the file later ends exactly as
// extracting it straight into the file would have.
#include <cstddef>
#include <string>

#include "unzip/scratch_buffer.h"

namespace sfx::unzip {

// Entry data goes to files in pieces of this size. Bigger pieces than the
// classic 16 KiB mean fewer writes and let zlib copy less of its output
// into its window; the data and the files are the same.
inline constexpr unsigned kEntryChunkSize = 256 * 1024;

struct EntryData {
  // What a file written from it receives, in order: `size` bytes.
  OptionalBuffer bytes;
  std::size_t size = 0;
  // Why the data stops there short of a whole entry; empty when it is
  // whole. A file written from it then ends with a data error.
  std::string problem;
  // The archive library still found fault when the entry was closed.
  bool closeFailed = false;

  bool whole() const { return problem.empty() && !closeFailed; }
};

}  // namespace sfx::unzip
