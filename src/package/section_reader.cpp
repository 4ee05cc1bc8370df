/*
 * Cuts sections from bytes in memory: SectionBetween searches for the tags directly, while
 * ReadPackage wraps the bytes as an image for a TagIndex.
 */
#include "package/section_reader.h"

#include "package/tag_index.h"

namespace sfx::package {

ByteView SectionBetween(ByteView buffer, ByteView startTag, ByteView endTag) {
  const text::Position start = text::FindBytes(buffer, startTag, 1);
  if (start == -1) return {};
  const text::Position from = start + static_cast<text::Position>(startTag.size());
  const text::Position end = text::FindBytes(buffer, endTag, from);
  if (end == -1) return {};
  // Positions count from 1: in "<a>xy</a>" from is 4 and end is 6, giving substr(3, 2), "xy".
  return buffer.substr(static_cast<std::size_t>(from - 1), static_cast<std::size_t>(end - from));
}

PackageSettings ReadPackage(ByteView installData) {
  MemoryImageSource image(installData);
  const ImageRange all{0, installData.size()};
  // Bytes in memory always read.
  return ReadPackage(all, TagIndex(image, all)).value_or(PackageSettings{});
}

}  // namespace sfx::package
