/*
 * Opens the single held path as a read-only view of the archive's bytes and refuses any other path
 * as a failed open.
 */
#include "support/memory_archive.h"

#include <cstring>

#include "host/read_only_file.h"

namespace sfx::fuzz {
namespace {

// Reads and seeks over bytes held by the file system; writes nothing.
class MemoryFile final : public host::ReadOnlyFile {
 public:
  explicit MemoryFile(const std::string& bytes) : bytes_(bytes) {}

 protected:
  std::uint64_t Size() const override { return bytes_.size(); }
  std::int64_t ReadAt(std::uint64_t offset, void* into, std::size_t size) override {
    // Nothing is clamped here: offset and size must lie within Size().
    std::memcpy(into, bytes_.data() + offset, size);
    return static_cast<std::int64_t>(size);
  }

 private:
  // Borrowed, so the MemoryArchive must outlive each file it opens.
  const std::string& bytes_;
};

}  // namespace

host::OpenedFile MemoryArchive::OpenRead(const AnsiText& path) {
  if (path != path_) return {nullptr, Refused(host::FileStep::kOpen, path)};
  return {std::make_unique<MemoryFile>(bytes_), host::FileStatus::Ok()};
}

}  // namespace sfx::fuzz
