/*
 * Reduces file-system results to 1 or 0, with WriteWholeFile keeping the cause of a failure.
 */
#include "host/file_operations.h"

namespace sfx::host {

int PathExists(FileSystem& files, const AnsiText& path) { return files.Exists(path) ? 1 : 0; }

FileStatus WriteWholeFile(FileSystem& files, const AnsiText& path, ByteView data) {
  if (path.empty()) return FileStatus::Failed(FileStep::kCreate, 0, path);
  OpenedFile opened = files.Create(path, kAttrNormal);
  if (!opened) return opened.status;
  // Empty data skips the write and still leaves an empty file.
  if (!data.empty()) {
    if (FileStatus written = opened->Write(data.data(), data.size()); !written) return written;
  }
  // Closed explicitly because a buffered write may fail only now, and the destructor could not
  // report it.
  return opened->Close();
}

int WriteBytesToFile(FileSystem& files, const AnsiText& path, ByteView data) {
  return WriteWholeFile(files, path, data) ? 1 : 0;
}

int RemoveFile(FileSystem& files, const AnsiText& path) { return files.RemoveFile(path) ? 1 : 0; }

}  // namespace sfx::host
