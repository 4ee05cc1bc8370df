#pragma once
// The real file system, seen through files that count their reads and hand
// out at most a few bytes per read, as a pipe or a slow device might.
#include <cstddef>
#include <memory>

#include "host/forwarding_file_system.h"

namespace sfx::testing {

class AwkwardFileSystem : public host::ForwardingFileSystem {
 public:
  // `maxRead` 0: reads are passed on whole.
  explicit AwkwardFileSystem(std::size_t maxRead = 0)
      : ForwardingFileSystem(host::RealFileSystem()), maxRead_(maxRead) {}

  host::OpenedFile OpenRead(const AnsiText& p) override {
    host::OpenedFile inner = inner_.OpenRead(p);
    if (!inner) return inner;
    return {std::make_unique<Awkward>(std::move(inner.file), this), host::FileStatus::Ok()};
  }

  int reads = 0;

 private:
  class Awkward : public host::ForwardingFile {
   public:
    Awkward(std::unique_ptr<host::File> f, AwkwardFileSystem* owner) : ForwardingFile(std::move(f)), owner_(owner) {}
    std::int64_t Read(void* into, std::size_t n) override {
      ++owner_->reads;
      if (owner_->maxRead_ != 0 && n > owner_->maxRead_) n = owner_->maxRead_;
      return inner_->Read(into, n);
    }

   private:
    AwkwardFileSystem* owner_;
  };

  std::size_t maxRead_;
};

}  // namespace sfx::testing
