#pragma once
// Opening a file the packer reads, refusing what is not a file on a disk.
#include <string>

#include "failure.h"
#include "host/win32/scoped_handles.h"

namespace sfx::packer::win32 {

// Opens `path` for reading with the sharing `share` (FILE_SHARE_* flags) and
// keeps the handle only for a file on a disk: a folder, a pipe or a device
// is refused rather than read from. On failure the handle is empty and
// `failure` says why, with the path: a missing file or one that is not a
// file is bad input, any other refusal of the system an I/O failure.
host::win32::FileHandle OpenRegularFile(const std::string& path, unsigned long share, Failure* failure);

}  // namespace sfx::packer::win32
