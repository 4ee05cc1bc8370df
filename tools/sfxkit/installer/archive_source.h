#pragma once
// The ZIP archive that extract and list work on: a plain ZIP file, or the
// archive inside an installer read where it lies, window by window as the
// installer reads its own image; never copied anywhere first. A solid
// package's section reads as the ZIP it decodes to, through the installer's
// own decoder.
#include <memory>
#include <optional>
#include <string>

#include "failure.h"
#include "host/forwarding_file_system.h"
#include "package/image_source.h"
#include "text/ansi_text.h"
#include "unzip/solid_layout.h"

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
  // The archive's size in bytes (a solid package's: the ZIP it decodes to).
  std::uint64_t size() const { return solid_ ? solid_->zipSize() : archive_->Size(); }
  // A solid package's layout; null for an archive.
  const unzip::SolidLayout* solid() const { return solid_ ? &*solid_ : nullptr; }
  // Why the solid section was last refused, in words.
  const std::string& solidProblem() const { return solidProblem_; }

  bool Exists(const AnsiText& path) override;
  bool Accessible(const AnsiText& path) override;
  host::OpenedFile OpenRead(const AnsiText& path) override;
  // Files are created in the real file system, which maps them.
  host::OpenedFile CreateForMapping(const AnsiText& path, std::uint32_t attributes) override {
    return inner_.CreateForMapping(path, attributes);
  }

 private:
  ArchiveSource(std::unique_ptr<package::ImageSource> archive, std::optional<unzip::SolidLayout> solid);
  std::unique_ptr<package::ImageSource> archive_;
  std::optional<unzip::SolidLayout> solid_;
  std::string solidProblem_;
};

}  // namespace sfx::packer
