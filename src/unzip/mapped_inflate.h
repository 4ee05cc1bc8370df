#pragma once
// A large entry inflated in one call straight into its file, mapped, from
// its compressed bytes, mapped too: about twice as fast as streaming it
// through zlib, and neither the entry nor its compressed bytes is ever held
// in the process's own memory.
#include <cstdint>

#include "host/file_system.h"
#include "text/byte_buffer.h"

struct libdeflate_decompressor;

namespace sfx::unzip {

// Larger entries stream. A 32-bit process may not find room to map a few
// hundred megabytes twice; and nothing else runs on the thread while one
// call inflates (a window repaints after it): a gigabyte takes seconds.
inline constexpr std::uint64_t kMappedEntryMax = sizeof(void*) < 8 ? 256u << 20 : 1u << 30;

enum class MappedInflation {
  kDone,        // the file holds exactly the entry's bytes, CRC-32 checked
  kNotDone,     // the file is empty, as it was: stream the entry instead
  kCannotUndo,  // the data did not come out right, and the file could not
                // be made empty again
};

// Inflates `input` into `file`, just created for mapping and empty, as
// `size` bytes whose CRC-32 must be `crc`. Anything else (a stream that is
// cut, damaged, shorter or longer than `size`, a wrong CRC-32) leaves the
// file empty for the streaming inflation to decide, so that every failure
// is told and leaves behind exactly what it always did. `failure` says why
// the file could not be made empty again.
MappedInflation InflateIntoFile(libdeflate_decompressor* inflater, ByteView input, host::File& file,
                                std::uint64_t size, std::uint32_t crc, host::FileStatus* failure);

}  // namespace sfx::unzip
