#pragma once
// Why a file operation failed: the step, the system's error number and the
// path. The installer's own results (1, 0, -1) are derived from it; the
// packer and the tests use it to say why.
#include <cstdint>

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

struct FileStatus {
  FileStep failed = FileStep::kNone;
  // GetLastError on Windows, errno elsewhere; 0 when the system gave none.
  std::uint32_t osError = 0;
  AnsiText path;

  explicit operator bool() const { return failed == FileStep::kNone; }
  static FileStatus Ok() { return {}; }
  static FileStatus Failed(FileStep step, std::uint32_t osError, AnsiText path) {
    return {step, osError, std::move(path)};
  }
};

// What failed, as the start of a sentence: "cannot create".
const char* DescribeFileStep(FileStep step);

// "cannot create C:\x\y.txt (system error 3)"; "ok" when nothing failed.
// The path stays code page 936.
AnsiText DescribeFileStatus(const FileStatus& status);

}  // namespace sfx::host
