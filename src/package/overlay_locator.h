#pragma once
// Finding the package block that the packer appends to the stub: it starts
// right after the raw data of the executable's last section (the PE
// overlay) as a 32-bit count (1), a 32-bit length and that many bytes.
// A signature appended after it is ignored. Every offset is bounds-checked.
#include <optional>

#include "package/image_source.h"
#include "text/byte_buffer.h"

namespace sfx::package {

// Offset of the first byte after the last section's raw data, or nullopt
// when the bytes are not a well-formed PE image. `headers` is the start of
// the file (at least up to the end of the section table); `fileSize` the
// whole file's size, which every section must fit.
std::optional<std::uint64_t> OverlayOffset(ByteView headers, std::uint64_t fileSize);
inline std::optional<std::uint64_t> OverlayOffset(ByteView image) { return OverlayOffset(image, image.size()); }

// The package of an installer image; or, for a file that is a bare block,
// its package. nullopt when neither is present: the caller treats that as a
// damaged package. Only the headers and the block's first 8 bytes are read.
std::optional<ImageRange> FindPackage(ImageSource& file);

// The same over bytes in memory.
std::optional<ByteView> FindPackage(ByteView file);

}  // namespace sfx::package
