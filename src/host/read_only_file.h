#pragma once
// A file that is read from bytes the program already holds (a mapped image,
// a buffer): reads and seeks over a position, writes and changes refused.
// What it reads from gives its size and the bytes at a position.
#include <cstdint>

#include "host/file_system.h"

namespace sfx::host {

class ReadOnlyFile : public File {
 public:
  std::int64_t Read(void* into, std::size_t size) override {
    const std::uint64_t total = Size();
    if (position_ >= total || size == 0) return 0;
    const std::uint64_t want = size < total - position_ ? size : total - position_;
    const std::int64_t n = ReadAt(position_, into, static_cast<std::size_t>(want));
    if (n > 0) position_ += static_cast<std::uint64_t>(n);
    return n;
  }
  FileStatus Write(const void*, std::size_t) override { return FileStatus::Failed(FileStep::kWrite, 0, {}); }
  bool Seek(std::int64_t offset, SeekFrom from) override {
    const std::int64_t base = from == SeekFrom::kBegin     ? 0
                              : from == SeekFrom::kCurrent ? static_cast<std::int64_t>(position_)
                                                           : static_cast<std::int64_t>(Size());
    if (offset < -base) return false;
    position_ = static_cast<std::uint64_t>(base + offset);
    return true;
  }
  std::int64_t Tell() override { return static_cast<std::int64_t>(position_); }
  bool IsDiskFile() override { return true; }
  bool SetTimes(const FileTime&, const FileTime&, const FileTime&) override { return false; }
  bool SetAttributes(std::uint32_t) override { return false; }
  FileStatus Close() override { return FileStatus::Ok(); }

 protected:
  virtual std::uint64_t Size() const = 0;
  // Up to `size` bytes from `offset`, which lies before the end: how many
  // were read, -1 when none could be.
  virtual std::int64_t ReadAt(std::uint64_t offset, void* into, std::size_t size) = 0;

 private:
  std::uint64_t position_ = 0;
};

}  // namespace sfx::host
