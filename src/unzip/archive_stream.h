#pragma once
// The archive file as minizip reads it, through its 64-bit file-function
// hooks, and as the entry reader takes entry data from it. minizip reads
// headers a byte or a few at a time; those reads are served from two small
// cached blocks (one tends to follow the central directory, the other the
// local headers). Entry data is lent out of one large read-ahead block,
// which also holds the next entries' local headers when entries are small,
// so the file sees a few big reads instead of thousands of small ones.
#include <cstdint>
#include <cstddef>
#include <cstring>
#include <memory>

#include <minizip/ioapi.h>

#include "host/file_system.h"
#include "text/byte_buffer.h"
#include "unzip/scratch_buffer.h"

namespace sfx::unzip {

class ArchiveStream {
 public:
  explicit ArchiveStream(std::unique_ptr<host::File> file);
  ArchiveStream(const ArchiveStream&) = delete;
  ArchiveStream& operator=(const ArchiveStream&) = delete;

  // Hooks whose opaque pointer is this stream; the file name passed to
  // minizip's open is ignored.
  zlib_filefunc64_def Hooks();

  // minizip reads header fields one byte at a time, hundreds of calls per
  // entry: those are served here from the block used last, without a call.
  std::uint64_t Read(void* into, std::uint64_t size) {
    const Block& b = *last_;
    if (pos_ >= b.start && pos_ - b.start + size <= b.length) {
      const char* from = b.bytes.data() + (pos_ - b.start);
      if (size == 1) {
        *static_cast<char*>(into) = *from;
      } else {
        std::memcpy(into, from, size);
      }
      pos_ += size;
      return size;
    }
    return ReadSlow(into, size);
  }
  // Up to `size` bytes at the position, lent from a block without copying
  // and valid until the next call; empty at the end of the file or on error.
  ByteView Borrow(std::uint64_t size);
  // All `size` bytes at the position at once, lent from the read-ahead
  // block (read anew from the position when they are not all in it) and
  // valid until the next call; empty when they are more than the block
  // holds or the file ends first, and the position is then unchanged.
  ByteView BorrowWhole(std::uint64_t size);
  // The `size` bytes at `offset` of the file, mapped (the position is
  // unchanged); null when the file cannot map them.
  std::unique_ptr<host::FileView> Map(std::uint64_t offset, std::uint64_t size) {
    if (size > SIZE_MAX) return nullptr;
    return file_->MapForReading(offset, static_cast<std::size_t>(size));
  }
  bool Seek(std::int64_t offset, host::SeekFrom from);
  std::uint64_t Tell() const { return pos_; }
  bool Close();
  bool failed() const { return failed_; }

 private:
  // Header fields and names: a page around them is enough.
  static constexpr std::size_t kSmallRead = 1024;
  static constexpr std::size_t kSmallBlock = 4 * 1024;
  static constexpr std::size_t kLargeBlock = 256 * 1024;
  struct Block {
    std::uint64_t start = 0;
    std::size_t length = 0;
    std::uint64_t lastUse = 0;
    ScratchBuffer bytes;
  };

  std::uint64_t ReadSlow(void* into, std::uint64_t size);
  // Reads at the logical position straight from the file.
  std::uint64_t ReadDirect(char* into, std::uint64_t size);
  Block* Find(std::uint64_t at);
  Block* Fill(Block& b, std::uint64_t at);

  std::unique_ptr<host::File> file_;
  std::uint64_t pos_ = 0;
  std::int64_t filePos_ = 0;  // where the file itself stands; -1 unknown
  std::uint64_t useCounter_ = 0;
  // Two small blocks, then the large one.
  Block blocks_[3];
  Block* last_ = &blocks_[0];  // the block that served the last read
  bool failed_ = false;
};

}  // namespace sfx::unzip
