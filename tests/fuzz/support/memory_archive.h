#pragma once
// A file system holding one file, the archive, in memory, and nothing else.
// Under the extraction's dry run it lets a fuzz target run the installer's
// whole extraction without touching the disk, thousands of times a second.
#include <string>

#include "host/file_system.h"

namespace sfx::fuzz {

class MemoryArchive final : public host::FileSystem {
 public:
  MemoryArchive(AnsiText path, std::string bytes) : path_(std::move(path)), bytes_(std::move(bytes)) {}

  bool Exists(const AnsiText& path) override { return path == path_; }
  bool Accessible(const AnsiText& path) override { return path == path_; }
  host::FileStatus CreateFolder(const AnsiText& path) override { return Refused(host::FileStep::kCreateFolder, path); }
  host::FileStatus SetAttributes(const AnsiText& path, std::uint32_t) override {
    return Refused(host::FileStep::kSetAttributes, path);
  }
  host::OpenedFile OpenRead(const AnsiText& path) override;
  host::OpenedFile Create(const AnsiText& path, std::uint32_t) override {
    return {nullptr, Refused(host::FileStep::kCreate, path)};
  }
  host::FileStatus RemoveFile(const AnsiText& path) override { return Refused(host::FileStep::kRemove, path); }
  AnsiText CurrentFolder() override { return "C:"; }

 private:
  static host::FileStatus Refused(host::FileStep step, const AnsiText& path) {
    return host::FileStatus::Failed(step, 0, path);
  }

  AnsiText path_;
  std::string bytes_;
};

}  // namespace sfx::fuzz
