/*
 * Tests length first, so neither four-byte read runs past the bytes given.
 */
#include "unzip/archive_start.h"

#include <cstdint>

#include "zip/zip_format.h"

namespace sfx::unzip {

ArchiveStart JudgeArchiveStart(ByteView head) {
  if (head.size() < kArchiveStartBytes || text::ReadLe32(head, 0) != zip::kLocalHeaderSignature)
    return ArchiveStart::kNoLocalHeader;
  // A 5-byte name gives at least 0x00050000; an empty one leaves just the size's upper 16 bits.
  if (static_cast<std::int32_t>(text::ReadLe32(head, 24)) < 1) return ArchiveStart::kFirstNameEmpty;
  return ArchiveStart::kAccepted;
}

}  // namespace sfx::unzip
