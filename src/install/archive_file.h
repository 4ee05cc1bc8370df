#pragma once
// Writing the package's archive into the target folder.
#include "host/file_status.h"
#include "host/file_system.h"
#include "package/image_source.h"

namespace sfx::install {

// Creates or replaces the file at `path` and writes the archive's bytes
// into it straight from the image's read-only windows, one large write per
// window: no copy of the archive is ever made, whatever its size. Folders
// are not created. Fails for an empty path, a file that cannot be created
// (nothing is left then), a window that cannot be read, or a failed write
// or close (the file stays as far as it was written).
host::FileStatus WriteArchiveToFile(host::FileSystem& files, const AnsiText& path, package::ImageSource& image,
                                    package::ImageRange archive);

}  // namespace sfx::install
