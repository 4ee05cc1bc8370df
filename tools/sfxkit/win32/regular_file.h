#pragma once
// Opening a file the packer reads, refusing what is not a file on a disk.
#include <string>

#include "host/win32/scoped_handles.h"

namespace sfx::packer::win32 {

// Opens `path` for reading with the sharing `share` (FILE_SHARE_* flags) and
// keeps the handle only for a file on a disk: a folder, a pipe or a device
// is refused rather than read from. On failure the handle is empty and
// `error` says why, with the path.
host::win32::FileHandle OpenRegularFile(const std::string& path, unsigned long share, std::string* error);

}  // namespace sfx::packer::win32
