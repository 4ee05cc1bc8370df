/*
 * Translates between a central record's external attributes and Windows attributes by testing and
 * setting single bits.
 */
#include "zip/entry_attributes.h"

namespace sfx::zip {

std::uint32_t AttributesFromExternal(std::uint32_t x) {
  std::uint32_t a = kAttrNormal;
  if (x & UnixModeBits(kUnixFolderType) || x & kAttrDirectory) a |= kAttrDirectory;
  if (x & kAttrArchive) a |= kAttrArchive;
  if (x & kAttrHidden) a |= kAttrHidden;
  // Either half can make it read-only: a bare 0x20 gives normal, archive and read-only, while mode
  // 0100644 above it clears read-only.
  if (!(x & UnixModeBits(kUnixOwnerWrite)) || x & kAttrReadOnly) a |= kAttrReadOnly;
  if (x & kAttrSystem) a |= kAttrSystem;
  return a;
}

std::uint32_t ExternalForEntry(bool folder) {
  return folder ? kAttrDirectory | UnixModeBits(kUnixFolderType | 0755)
                : kAttrArchive | UnixModeBits(kUnixFileType | 0644);
}

}  // namespace sfx::zip
