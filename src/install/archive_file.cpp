/*
 * Copies one range of the package image into a file, window by window, and reports the first
 * failure; an error from closing counts only when everything before it went well.
 */
#include "install/archive_file.h"

#include "package/image_reader.h"

namespace sfx::install {

host::FileStatus WriteArchiveToFile(host::FileSystem& files, const AnsiText& path, package::ImageSource& image,
                                    package::ImageRange archive) {
  if (path.empty()) return host::FileStatus::Failed(host::FileStep::kCreate, 0, path);
  host::OpenedFile opened = files.Create(path, host::kAttrNormal);
  if (!opened) return opened.status;
  host::FileStatus status;
  // A window that cannot be mapped is a read of the package that failed.
  const bool whole = package::ForEachWindow(image, archive, [&](ByteView piece) {
    status = opened->Write(piece.data(), piece.size());
    return static_cast<bool>(status);
  });
  // A short walk with a good status means no write failed, so the window did; a failed write keeps
  // its own error.
  if (!whole && status) status = host::FileStatus::Failed(host::FileStep::kRead, 0, path);
  host::FileStatus closed = opened->Close();
  return status ? closed : status;
}

}  // namespace sfx::install
