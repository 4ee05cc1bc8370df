#pragma once
// Whole-file operations of the installation run, over the file-system seam.
// Each has a form that keeps the cause of a failure and the installer's
// plain result derived from it.
#include "host/file_system.h"
#include "text/byte_buffer.h"

namespace sfx::host {

// 1 when the system's file search finds an entry at `path` (folders count,
// wildcards match, a trailing backslash finds nothing), else 0.
int PathExists(FileSystem& files, const AnsiText& path);

// Creates or replaces the file and writes every byte in one piece. Folders
// are not created. Fails for an empty path, a file that cannot be created
// (nothing is left then), or a failed write or close (the file stays as far
// as it was written).
FileStatus WriteWholeFile(FileSystem& files, const AnsiText& path, ByteView data);
// The same as 1 on success, 0 on failure.
int WriteBytesToFile(FileSystem& files, const AnsiText& path, ByteView data);

// Deletes a file, never a folder; nonzero when it was deleted.
int RemoveFile(FileSystem& files, const AnsiText& path);

}  // namespace sfx::host
