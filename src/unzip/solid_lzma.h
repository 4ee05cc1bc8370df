#pragma once
// What the solid form asks of liblzma, for the packer and the installer
// alike: the filter chain a layout names, and the packed block of local
// header copies and tail decoded whole and exactly.
#include <cstddef>
#include <cstdint>
#include <string>

#include <lzma.h>

#include "host/file_system.h"
#include "text/byte_buffer.h"

namespace sfx::unzip {

// The filters of chain `filter` (solid_layout.h) around the LZMA2 options
// `lzma`, ended as liblzma expects; false for a chain that is not ours.
bool SolidFilterChain(std::uint32_t filter, lzma_options_lzma* lzma, lzma_filter (&filters)[3]);

// Reads `packedSize` bytes from `in` and decodes them as one LZMA2 block
// into `out`, which must come to exactly `size` bytes. `out` grows with
// what the block really decodes to, not with what a header claims. A block
// that decodes to more or fewer bytes, is damaged, cut short, or ends
// before its packed bytes do is refused: false with `problem` in words.
bool DecodeSolidBlock(host::File& in, std::uint64_t packedSize, std::size_t size, ByteBuffer* out,
                      std::string* problem);

}  // namespace sfx::unzip
