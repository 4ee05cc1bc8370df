#pragma once
// Extra fields: blocks of a 2-byte ID, a 2-byte little-endian data size and
// the data, one after another. The walk and the readers of the blocks we
// care about never read past the field.
#include <cstdint>
#include <optional>

#include "text/byte_buffer.h"

namespace sfx::zip {

struct ExtraBlock {
  std::uint16_t id = 0;
  // The data, cut at the end of the field when the block says it is longer.
  ByteView data;
  bool cut = false;
};

// Calls `visit` for each block whose 4-byte header lies inside `field`, in
// order, until it returns false. A cut block is the last one visited.
template <typename Visit>
void ForEachExtraBlock(ByteView field, Visit&& visit) {
  for (std::size_t at = 0; at + 4 <= field.size();) {
    ExtraBlock block;
    block.id = text::ReadLe16(field, at);
    const std::size_t size = text::ReadLe16(field, at + 2);
    const std::size_t left = field.size() - (at + 4);
    block.cut = size > left;
    block.data = field.substr(at + 4, size < left ? size : left);
    if (!visit(static_cast<const ExtraBlock&>(block)) || block.cut) return;
    at += 4 + size;
  }
}

// The times of an extended-timestamp block, each a signed 32-bit Unix time;
// a time its flags announce but its data does not hold is absent.
struct ExtendedTimestamp {
  std::optional<std::int32_t> modified;
  std::optional<std::int32_t> accessed;
  std::optional<std::int32_t> created;
};

// The first extended-timestamp block of the field; nullopt when there is
// none or it has no flags byte.
std::optional<ExtendedTimestamp> ReadExtendedTimestamp(ByteView field);

// Whether the field has a ZIP64 block.
bool HasZip64Block(ByteView field);

}  // namespace sfx::zip
