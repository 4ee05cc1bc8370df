#pragma once
// The archive file as minizip reads it, through its 64-bit file-function
// hooks. minizip reads headers a few bytes at a time and entry data in
// chunks of up to 16 KiB, seeking before each. This stream serves header
// reads from two small cached blocks (one tends to follow the central
// directory, the other the local headers) and data reads from one large
// read-ahead block, which also holds the next entries' local headers when
// entries are small; the file sees a few big reads instead of thousands of
// small ones.
#include <cstdint>
#include <memory>
#include <vector>

#include <minizip/ioapi.h>

#include "host/file_system.h"

namespace sfx::unzip {

class ArchiveStream {
 public:
  explicit ArchiveStream(std::unique_ptr<host::File> file);
  ArchiveStream(const ArchiveStream&) = delete;
  ArchiveStream& operator=(const ArchiveStream&) = delete;

  // Hooks whose opaque pointer is this stream; the file name passed to
  // minizip's open is ignored.
  zlib_filefunc64_def Hooks();

  std::uint64_t Read(void* into, std::uint64_t size);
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
    std::vector<char> bytes;
  };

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
  bool failed_ = false;
};

}  // namespace sfx::unzip
