/*
 * Looks up single blocks in an extra field through ForEachExtraBlock, whose visitor returns false
 * to end the walk.
 */
#include "zip/extra_field.h"

#include "zip/zip_format.h"

namespace sfx::zip {

std::optional<ExtendedTimestamp> ReadExtendedTimestamp(ByteView field) {
  std::optional<ExtendedTimestamp> found;
  ForEachExtraBlock(field, [&](const ExtraBlock& block) {
    if (block.id != kExtraExtendedTimestamp) return true;
    // Only the first block counts, even one too short to say anything.
    if (block.data.empty()) return false;
    const auto flags = static_cast<unsigned char>(block.data[0]);
    std::size_t at = 1;
    ExtendedTimestamp times;
    std::optional<std::int32_t>* slots[] = {&times.modified, &times.accessed, &times.created};
    for (int bit = 0; bit < 3; ++bit) {
      if (!(flags & (1u << bit))) continue;
      // An unannounced time takes no room: flags 5 put modified at 1 and created at 5. With flags
      // 3 and 5 bytes of data, modified is kept and accessed stays absent.
      if (at + 4 > block.data.size()) break;
      *slots[bit] = static_cast<std::int32_t>(text::ReadLe32(block.data, at));
      at += 4;
    }
    found = times;
    return false;
  });
  return found;
}

bool HasZip64Block(ByteView field) {
  bool found = false;
  ForEachExtraBlock(field, [&](const ExtraBlock& block) {
    // Stopping at the match keeps a later block from overwriting `found`.
    found = block.id == kExtraZip64;
    return !found;
  });
  return found;
}

}  // namespace sfx::zip
