#pragma once
// The ZIP archive that extract and list work on: a plain ZIP file, or the
// archive inside an installer read where it lies, window by window as the
// installer reads its own image; never copied anywhere first.
#include <memory>
#include <string>

#include "failure.h"
#include "host/forwarding_file_system.h"
#include "package/image_source.h"
#include "text/ansi_text.h"

namespace sfx::packer {

// The real file system, plus the archive under a name of its own.
class ArchiveSource final : public host::ForwardingFileSystem {
 public:
  // nullptr with `failure` saying why when the file cannot be read, holds no
  // archive or holds a package the installer would refuse.
  static std::unique_ptr<ArchiveSource> Open(const std::string& file, Failure* failure);
  ~ArchiveSource() override;
  ArchiveSource(const ArchiveSource&) = delete;
  ArchiveSource& operator=(const ArchiveSource&) = delete;

  // The name under which this file system gives the archive to the
  // extraction code; it names no real file.
  static const AnsiText& archivePath();
  // The archive's size in bytes.
  std::uint64_t size() const { return archive_->Size(); }

  bool Exists(const AnsiText& path) override;
  bool Accessible(const AnsiText& path) override;
  host::OpenedFile OpenRead(const AnsiText& path) override;

 private:
  explicit ArchiveSource(std::unique_ptr<package::ImageSource> archive);
  std::unique_ptr<package::ImageSource> archive_;
};

}  // namespace sfx::packer
