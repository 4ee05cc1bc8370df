#pragma once
// The end-of-central-directory record: where it is and what it says.
#include <cstdint>
#include <optional>

#include "text/byte_buffer.h"
#include "zip/zip_format.h"

namespace sfx::zip {

// How many bytes at the end of an archive can hold the record: the record
// and the longest comment. A ZIP64 locator sits just before the record.
inline constexpr std::size_t kEndRecordSearchSpan = kEndRecordSize + kMaxCommentSize;

struct EndRecord {
  // Where the record starts in the bytes it was found in.
  std::size_t at = 0;
  std::uint16_t disk = 0;
  std::uint16_t directoryDisk = 0;
  std::uint16_t entriesOnDisk = 0;
  std::uint16_t entries = 0;
  std::uint32_t directorySize = 0;
  std::uint32_t directoryOffset = 0;
  std::uint16_t commentLength = 0;
  // The comment the record announces ends within the bytes it was found in.
  bool complete = false;
  // A ZIP64 end locator stands right before the record.
  bool zip64Locator = false;
};

// The record whose signature starts `at` in `bytes`, when all 22 bytes are
// there.
std::optional<EndRecord> ReadEndRecord(ByteView bytes, std::size_t at);

// The record at the last signature in `tail` (an archive's last bytes, at
// most kEndRecordSearchSpan of them plus a locator), as minizip finds it:
// the last one wins, even one inside a comment or one cut short, which
// then has `complete` false and its fields 0.
std::optional<EndRecord> FindEndRecord(ByteView tail);

}  // namespace sfx::zip
