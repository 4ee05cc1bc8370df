#pragma once
// The installer's test of an archive's first bytes, made before it reads a
// single entry. The packer asks it of every archive it is about to pack, so
// the two never disagree about which archives the installer opens.
#include <cstddef>

#include "text/byte_buffer.h"

namespace sfx::unzip {

// How many bytes of the archive the test looks at.
inline constexpr std::size_t kArchiveStartBytes = 32;

enum class ArchiveStart { kAccepted, kNoLocalHeader, kFirstNameEmpty };

// Accepts bytes that start with a local-header signature and whose 32-bit
// value at offset 24 is at least 1. Offset 24 straddles the first entry's
// uncompressed size and its name length, so any first entry with a name
// passes; one with an empty name and a size below 64 KiB does not. Fewer
// than 32 bytes hold no local header.
ArchiveStart JudgeArchiveStart(ByteView head);

}  // namespace sfx::unzip
