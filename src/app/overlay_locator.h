#pragma once
// Finding the package block that the packer appends to the stub: it starts
// right after the raw data of the executable's last section (the PE
// overlay) as a 32-bit count (1), a 32-bit length and that many bytes.
// A signature appended after it is ignored. Every offset is bounds-checked.
#include <optional>

#include "text/byte_buffer.h"

namespace sfx {

// Offset of the first byte after the last section's raw data, or nullopt
// when the bytes are not a well-formed PE image.
std::optional<std::size_t> OverlayOffset(ByteView image);

// The package bytes inside a block (count 1, length, bytes) that starts at
// `at`; nullopt when the header is wrong or the length runs past the end.
std::optional<ByteView> BlockAt(ByteView file, std::size_t at);

// The package of an installer; or, for a file that is a bare block, its
// package. nullopt when neither is present: the caller treats that as a
// damaged package.
std::optional<ByteView> FindPackage(ByteView file);

}  // namespace sfx
