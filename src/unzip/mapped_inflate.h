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

// Larger entries stream: nothing else runs on the thread while one call
// inflates (a window repaints only after it), and 256 MiB take a fraction
// of a second. A 32-bit installer streams every large entry: its address
// space may not hold both mappings, and the x86 build is also what runs
// where the processor is emulated, where one call over tens of megabytes
// left the window unanswered past the five seconds after which Windows
// calls it not responding.
inline constexpr std::uint64_t kMappedEntryMax = sizeof(void*) < 8 ? 0 : 256u << 20;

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
