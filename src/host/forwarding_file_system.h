#pragma once
// A file system, and a file, that pass every call to another: for the ones
// that change one or two calls (the packer's staged extraction, files seen
// through a test's eyes).
#include <memory>

#include "host/file_system.h"

namespace sfx::host {

// CreateForMapping is not passed on: it creates through this Create, so a
// file system that changes how files are created (staged, refused) is never
// gone around; one that may map says so by passing it on itself.
class ForwardingFileSystem : public FileSystem {
 public:
  explicit ForwardingFileSystem(FileSystem& inner) : inner_(inner) {}

  bool Exists(const AnsiText& path) override { return inner_.Exists(path); }
  bool Accessible(const AnsiText& path) override { return inner_.Accessible(path); }
  FileStatus CreateFolder(const AnsiText& path) override { return inner_.CreateFolder(path); }
  FileStatus SetAttributes(const AnsiText& path, std::uint32_t attributes) override {
    return inner_.SetAttributes(path, attributes);
  }
  OpenedFile OpenRead(const AnsiText& path) override { return inner_.OpenRead(path); }
  OpenedFile Create(const AnsiText& path, std::uint32_t attributes) override { return inner_.Create(path, attributes); }
  FileStatus RemoveFile(const AnsiText& path) override { return inner_.RemoveFile(path); }
  AnsiText CurrentFolder() override { return inner_.CurrentFolder(); }
  bool IsLink(const AnsiText& path) override { return inner_.IsLink(path); }

 protected:
  FileSystem& inner_;
};

class ForwardingFile : public File {
 public:
  explicit ForwardingFile(std::unique_ptr<File> inner) : inner_(std::move(inner)) {}

  std::int64_t Read(void* into, std::size_t size) override { return inner_->Read(into, size); }
  FileStatus Write(const void* from, std::size_t size) override { return inner_->Write(from, size); }
  bool Seek(std::int64_t offset, SeekFrom from) override { return inner_->Seek(offset, from); }
  std::int64_t Tell() override { return inner_->Tell(); }
  bool IsDiskFile() override { return inner_->IsDiskFile(); }
  bool SetTimes(const FileTime& creation, const FileTime& access, const FileTime& write) override {
    return inner_->SetTimes(creation, access, write);
  }
  bool SetAttributes(std::uint32_t attributes) override { return inner_->SetAttributes(attributes); }
  FileStatus Close() override { return inner_->Close(); }
  std::unique_ptr<FileView> MapForReading(std::uint64_t offset, std::size_t size) override {
    return inner_->MapForReading(offset, size);
  }
  std::unique_ptr<FileView> MapForWriting(std::size_t size) override { return inner_->MapForWriting(size); }
  FileStatus Truncate(std::uint64_t length) override { return inner_->Truncate(length); }

 protected:
  std::unique_ptr<File> inner_;
};

}  // namespace sfx::host
