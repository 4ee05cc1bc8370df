#include "support/memory_archive.h"

#include <algorithm>
#include <cstring>

namespace sfx::fuzz {
namespace {

// Reads and seeks over bytes held by the file system; writes nothing.
class MemoryFile final : public host::File {
 public:
  explicit MemoryFile(const std::string& bytes) : bytes_(bytes) {}
  std::int64_t Read(void* into, std::size_t size) override {
    const std::size_t n = position_ < bytes_.size() ? std::min(size, bytes_.size() - position_) : 0;
    if (n > 0) std::memcpy(into, bytes_.data() + position_, n);
    position_ += n;
    return static_cast<std::int64_t>(n);
  }
  host::FileStatus Write(const void*, std::size_t) override {
    return host::FileStatus::Failed(host::FileStep::kWrite, 0, "memory");
  }
  bool Seek(std::int64_t offset, host::SeekFrom from) override {
    const std::int64_t base = from == host::SeekFrom::kBegin     ? 0
                              : from == host::SeekFrom::kCurrent ? static_cast<std::int64_t>(position_)
                                                                 : static_cast<std::int64_t>(bytes_.size());
    if (offset < -base) return false;
    position_ = static_cast<std::size_t>(base + offset);
    return true;
  }
  std::int64_t Tell() override { return static_cast<std::int64_t>(position_); }
  bool IsDiskFile() override { return true; }
  bool SetTimes(const host::FileTime&, const host::FileTime&, const host::FileTime&) override { return false; }
  bool SetAttributes(std::uint32_t) override { return false; }
  host::FileStatus Close() override { return host::FileStatus::Ok(); }

 private:
  const std::string& bytes_;
  std::size_t position_ = 0;
};

}  // namespace

host::OpenedFile MemoryArchive::OpenRead(const AnsiText& path) {
  if (path != path_) return {nullptr, Refused(host::FileStep::kOpen, path)};
  return {std::make_unique<MemoryFile>(bytes_), host::FileStatus::Ok()};
}

}  // namespace sfx::fuzz
