#include "host/file_operations.h"

namespace sfx::host {

int PathExists(FileSystem& files, const AnsiText& path) { return files.Exists(path) ? 1 : 0; }

int WriteBytesToFile(FileSystem& files, const AnsiText& path, ByteView data) {
  if (path.empty()) return 0;
  std::unique_ptr<File> file = files.Create(path, kAttrNormal);
  if (!file) return 0;
  if (!data.empty() && !file->Write(data.data(), data.size())) return 0;
  return file->Close() ? 1 : 0;
}

int RemoveFile(FileSystem& files, const AnsiText& path) { return files.RemoveFile(path) ? 1 : 0; }

}  // namespace sfx::host
