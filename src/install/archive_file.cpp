#include "install/archive_file.h"

#include "app/image_reader.h"

namespace sfx::install {

int WriteArchiveToFile(host::FileSystem& files, const AnsiText& path, ImageSource& image, ImageRange archive) {
  if (path.empty()) return 0;
  std::unique_ptr<host::File> file = files.Create(path, host::kAttrNormal);
  if (!file) return 0;
  const bool written = ForEachWindow(image, archive, [&](ByteView piece) { return file->Write(piece.data(), piece.size()); });
  const bool closed = file->Close();
  return written && closed ? 1 : 0;
}

}  // namespace sfx::install
