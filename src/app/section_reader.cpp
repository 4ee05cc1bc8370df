/*
 * Reads one tagged section by plain search, or all settings through a temporary TagIndex.
 */
#include "app/section_reader.h"

#include "app/tag_index.h"

namespace sfx {

ByteView SectionBetween(ByteView buffer, ByteView startTag, ByteView endTag) {
  const int start = text::FindBytes(buffer, startTag, 1);
  if (start == -1) return {};
  const int from = start + static_cast<int>(startTag.size());
  const int end = text::FindBytes(buffer, endTag, from);
  if (end == -1) return {};
  // Positions count from 1: in [a]xy[b], start 1, from 4 and end 6 give substr(3, 2), xy.
  return buffer.substr(static_cast<std::size_t>(from - 1), static_cast<std::size_t>(end - from));
}

PackageSettings ReadPackage(ByteView installData) { return ReadPackage(installData, TagIndex(installData)); }

}  // namespace sfx
