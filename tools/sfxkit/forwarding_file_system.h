#pragma once
// A file system that passes every call to another, for the packer's file
// systems that change one or two of them.
#include "host/file_system.h"

namespace sfx::packer {

class ForwardingFileSystem : public host::FileSystem {
 public:
  explicit ForwardingFileSystem(host::FileSystem& inner) : inner_(inner) {}

  bool Exists(const AnsiText& path) override { return inner_.Exists(path); }
  bool Accessible(const AnsiText& path) override { return inner_.Accessible(path); }
  host::FileStatus CreateFolder(const AnsiText& path) override { return inner_.CreateFolder(path); }
  host::FileStatus SetAttributes(const AnsiText& path, std::uint32_t attributes) override {
    return inner_.SetAttributes(path, attributes);
  }
  host::OpenedFile OpenRead(const AnsiText& path) override { return inner_.OpenRead(path); }
  host::OpenedFile Create(const AnsiText& path, std::uint32_t attributes) override {
    return inner_.Create(path, attributes);
  }
  host::FileStatus RemoveFile(const AnsiText& path) override { return inner_.RemoveFile(path); }
  AnsiText CurrentFolder() override { return inner_.CurrentFolder(); }
  bool IsLink(const AnsiText& path) override { return inner_.IsLink(path); }

 protected:
  host::FileSystem& inner_;
};

}  // namespace sfx::packer
