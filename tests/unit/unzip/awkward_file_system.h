#pragma once
// The real file system, seen through files that count their reads and hand
// out at most a few bytes per read, as a pipe or a slow device might.
#include <cstddef>
#include <memory>

#include "host/file_system.h"

namespace sfx::testing {

class AwkwardFileSystem : public host::FileSystem {
 public:
  // `maxRead` 0: reads are passed on whole.
  explicit AwkwardFileSystem(std::size_t maxRead = 0) : maxRead_(maxRead) {}

  bool Exists(const AnsiText& p) override { return real_.Exists(p); }
  bool Accessible(const AnsiText& p) override { return real_.Accessible(p); }
  host::FileStatus CreateFolder(const AnsiText& p) override { return real_.CreateFolder(p); }
  host::FileStatus SetAttributes(const AnsiText& p, std::uint32_t a) override { return real_.SetAttributes(p, a); }
  host::OpenedFile OpenRead(const AnsiText& p) override {
    host::OpenedFile inner = real_.OpenRead(p);
    if (!inner) return inner;
    return {std::make_unique<Awkward>(std::move(inner.file), this), host::FileStatus::Ok()};
  }
  host::OpenedFile Create(const AnsiText& p, std::uint32_t a) override { return real_.Create(p, a); }
  host::FileStatus RemoveFile(const AnsiText& p) override { return real_.RemoveFile(p); }
  AnsiText CurrentFolder() override { return real_.CurrentFolder(); }
  bool IsLink(const AnsiText& p) override { return real_.IsLink(p); }

  int reads = 0;

 private:
  class Awkward : public host::File {
   public:
    Awkward(std::unique_ptr<host::File> f, AwkwardFileSystem* owner) : f_(std::move(f)), owner_(owner) {}
    std::int64_t Read(void* into, std::size_t n) override {
      ++owner_->reads;
      if (owner_->maxRead_ != 0 && n > owner_->maxRead_) n = owner_->maxRead_;
      return f_->Read(into, n);
    }
    host::FileStatus Write(const void* from, std::size_t n) override { return f_->Write(from, n); }
    bool Seek(std::int64_t o, host::SeekFrom w) override { return f_->Seek(o, w); }
    std::int64_t Tell() override { return f_->Tell(); }
    bool IsDiskFile() override { return f_->IsDiskFile(); }
    bool SetTimes(const host::FileTime& c, const host::FileTime& a, const host::FileTime& w) override {
      return f_->SetTimes(c, a, w);
    }
    bool SetAttributes(std::uint32_t attributes) override { return f_->SetAttributes(attributes); }
    host::FileStatus Close() override { return f_->Close(); }

   private:
    std::unique_ptr<host::File> f_;
    AwkwardFileSystem* owner_;
  };

  std::size_t maxRead_;
  host::FileSystem& real_ = host::RealFileSystem();
};

}  // namespace sfx::testing
