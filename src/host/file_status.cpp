/*
 * Turns a failed step, its path and the system's error number into one readable line.
 */
#include "host/file_status.h"

#include <string>

namespace sfx::host {

const char* DescribeFileStep(FileStep step) {
  switch (step) {
    case FileStep::kNone: return "ok";
    case FileStep::kOpen: return "cannot open";
    case FileStep::kCreate: return "cannot create";
    case FileStep::kRead: return "cannot read";
    case FileStep::kWrite: return "cannot write";
    case FileStep::kSeek: return "cannot seek in";
    case FileStep::kSetTimes: return "cannot set the times of";
    case FileStep::kClose: return "cannot finish writing";
    case FileStep::kCreateFolder: return "cannot create the folder";
    case FileStep::kSetAttributes: return "cannot set the attributes of";
    case FileStep::kRemove: return "cannot remove";
  }
  // Reached only by a value outside the enum; like the failure phrases above, it must read on into
  // a path.
  return "cannot use";
}

AnsiText DescribeFileStatus(const FileStatus& status) {
  if (status) return "ok";
  AnsiText out = DescribeFileStep(status.failed);
  out += ' ';
  out += status.path;
  // Zero means there is no system number to show, as when WriteWholeFile refuses an empty path.
  if (status.osError != 0) out += " (system error " + std::to_string(status.osError) + ")";
  return out;
}

}  // namespace sfx::host
