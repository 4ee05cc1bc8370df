#pragma once
// A file system that lets an extraction run to the end without writing
// anything: the archive is read from the real one, and folders and files
// are only remembered, under their names as Windows compares them, so that
// two entries landing on one file (letter case alone differing) or a file
// and a folder of one name are seen as the real run would meet them.
// Written data is counted and dropped. The packer runs the installer's own
// ExtractAll over it to know, before packing, that an archive installs whole.
#include <map>
#include <string>

#include "host/file_system.h"

namespace sfx::unzip {

class DryRunFileSystem final : public host::FileSystem {
 public:
  // `archivePath` is read through `real`; every other path lives here.
  DryRunFileSystem(host::FileSystem& real, AnsiText archivePath);

  bool Exists(const AnsiText& path) override;
  bool Accessible(const AnsiText& path) override;
  host::FileStatus CreateFolder(const AnsiText& path) override;
  host::FileStatus SetAttributes(const AnsiText& path, std::uint32_t attributes) override;
  host::OpenedFile OpenRead(const AnsiText& path) override;
  host::OpenedFile Create(const AnsiText& path, std::uint32_t attributes) override;
  host::FileStatus RemoveFile(const AnsiText& path) override;
  AnsiText CurrentFolder() override { return "C:"; }

  // Why the last refused creation was refused, in words; empty when none was.
  const std::string& problem() const { return problem_; }
  // Bytes the run wrote, over all files.
  std::uint64_t bytesWritten() const { return bytesWritten_; }

 private:
  enum class Kind { kFolder, kFile };
  struct Entry {
    Kind kind;
    AnsiText path;  // as first created, for messages
  };
  // The entry at `path`, or null; `key` receives the folded name.
  const Entry* Find(const AnsiText& path, std::string* key) const;
  bool ParentIsFolder(const std::string& key);

  host::FileSystem& real_;
  AnsiText archivePath_;
  std::map<std::string, Entry> entries_;
  std::string problem_;
  std::uint64_t bytesWritten_ = 0;
};

}  // namespace sfx::unzip
