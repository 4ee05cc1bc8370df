#pragma once
// The real file system, either with every mapping refused, so that entries
// are read and written as streaming does, or with the files written through
// a mapping counted, so that a test sees the mapped way was taken.
#include <memory>

#include "host/forwarding_file_system.h"

namespace sfx::testing {

class MappingFileSystem : public host::ForwardingFileSystem {
 public:
  explicit MappingFileSystem(bool allowed) : ForwardingFileSystem(host::RealFileSystem()), allowed_(allowed) {}

  host::OpenedFile OpenRead(const AnsiText& p) override { return Watch(inner_.OpenRead(p)); }
  host::OpenedFile CreateForMapping(const AnsiText& p, std::uint32_t attributes) override {
    return Watch(allowed_ ? inner_.CreateForMapping(p, attributes) : inner_.Create(p, attributes));
  }

  int mappedForWriting = 0;

 private:
  class Watched : public host::ForwardingFile {
   public:
    Watched(std::unique_ptr<host::File> f, MappingFileSystem* owner) : ForwardingFile(std::move(f)), owner_(owner) {}
    std::unique_ptr<host::FileView> MapForReading(std::uint64_t offset, std::size_t size) override {
      return owner_->allowed_ ? inner_->MapForReading(offset, size) : nullptr;
    }
    std::unique_ptr<host::FileView> MapForWriting(std::size_t size) override {
      if (!owner_->allowed_) return nullptr;
      std::unique_ptr<host::FileView> view = inner_->MapForWriting(size);
      if (view) ++owner_->mappedForWriting;
      return view;
    }

   private:
    MappingFileSystem* owner_;
  };

  host::OpenedFile Watch(host::OpenedFile opened) {
    if (opened) opened.file = std::make_unique<Watched>(std::move(opened.file), this);
    return opened;
  }

  bool allowed_;
};

}  // namespace sfx::testing
