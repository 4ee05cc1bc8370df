#pragma once
// The ZIP archive that extract and list work on: a plain ZIP file as it is,
// or the archive inside an installer, written to a temporary file the way
// the installer writes it before extracting.
#include <memory>
#include <optional>
#include <string>

#include "temp_file.h"
#include "text/ansi_text.h"

namespace sfx::packer {

class ArchiveSource {
 public:
  // nullptr with a message in `error` when the file cannot be read or holds
  // no archive.
  static std::unique_ptr<ArchiveSource> Open(const std::string& file, std::string* error);
  ~ArchiveSource() = default;
  ArchiveSource(const ArchiveSource&) = delete;
  ArchiveSource& operator=(const ArchiveSource&) = delete;

  // The archive's path as the extraction code names files.
  const AnsiText& archivePath() const { return archivePath_; }

 private:
  ArchiveSource() = default;
  AnsiText archivePath_;
  TempFile temporary_;  // the installer's archive; none for a plain ZIP
};

// A Linux path (UTF-8) as the installer names paths: code page 936 with
// backslashes; nullopt when code page 936 cannot hold it.
std::optional<AnsiText> ToInstallerPath(const std::string& utf8Path, std::string* error);

}  // namespace sfx::packer
