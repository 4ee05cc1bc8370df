#pragma once
// The external attributes of a central record, both ways: the Windows
// attributes the installer gives a file, and what the packer writes.
// The low byte holds the MS-DOS attribute bits, which are Windows's own
// attribute values; the upper half holds a Unix mode.
#include <cstdint>

#include "host/file_attributes.h"

namespace sfx::zip {

// The MS-DOS bits are Windows's own file attributes.
using host::kAttrArchive;
using host::kAttrDirectory;
using host::kAttrHidden;
using host::kAttrNormal;
using host::kAttrReadOnly;
using host::kAttrSystem;

// Unix modes as the upper half stores them.
inline constexpr std::uint32_t kUnixFolderType = 0040000;
inline constexpr std::uint32_t kUnixFileType = 0100000;
inline constexpr std::uint32_t kUnixOwnerWrite = 0000200;
inline constexpr std::uint32_t UnixModeBits(std::uint32_t mode) { return mode << 16; }

// Windows attributes from external attributes `x`, whatever system wrote
// the archive: the DOS bits where they are, the Unix folder type and
// owner-write permission from the upper half. An archive written on
// Windows has no owner-write bit, so its files come out read-only.
std::uint32_t AttributesFromExternal(std::uint32_t x);

// What the packer writes: the DOS folder or archive bit below, a fixed
// Unix mode above with owner-write set, so that the installer makes no file
// read-only and builds stay reproducible.
std::uint32_t ExternalForEntry(bool folder);

}  // namespace sfx::zip
