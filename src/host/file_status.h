#pragma once
// Why a file operation failed: the step, the system's error number and the
// path. The installer's own results (1, 0, -1) are derived from it; the
// packer and the tests use it to say why.
#include <cstdint>

#include "host/status.h"
#include "text/ansi_text.h"

namespace sfx::host {

enum class FileStep : std::uint8_t {
  kNone,  // nothing failed
  kOpen,
  kCreate,
  kRead,
  kWrite,
  kSeek,
  kSetTimes,
  kClose,
  kCreateFolder,
  kSetAttributes,
  kRemove,
};

using FileStatus = Status<FileStep>;

// What failed, as the start of a sentence: "cannot create".
const char* DescribeFileStep(FileStep step);

// "cannot create C:\x\y.txt (system error 3)"; "ok" when nothing failed.
// The path stays code page 936.
AnsiText DescribeFileStatus(const FileStatus& status);

}  // namespace sfx::host
