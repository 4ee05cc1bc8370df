/*
 * Inflates one raw deflate stream through a writable mapping of the output file, and empties the
 * file again when the length or CRC-32 is wrong.
 */
#include "unzip/mapped_inflate.h"

#include <libdeflate.h>

#include <memory>

namespace sfx::unzip {

MappedInflation InflateIntoFile(libdeflate_decompressor* inflater, ByteView input, host::File& file,
                                std::uint64_t size, std::uint32_t crc, host::FileStatus* failure) {
  if (size == 0 || size > SIZE_MAX) return MappedInflation::kNotDone;
  const auto length = static_cast<std::size_t>(size);
  bool good = false;
  {
    const std::unique_ptr<host::FileView> view = file.MapForWriting(length);
    if (!view) return MappedInflation::kNotDone;
    // The null last argument makes libdeflate fail unless exactly `length` bytes come out.
    good = libdeflate_deflate_decompress(inflater, input.data(), input.size(), view->data(), length, nullptr) ==
               LIBDEFLATE_SUCCESS &&
           libdeflate_crc32(0, view->data(), length) == crc;
  }  // unmapped: what was written is the file's
  if (good) return MappedInflation::kDone;
  // The view had to go first: Windows does not shorten a file that is still mapped.
  if (host::FileStatus cut = file.Truncate(0); !cut) {
    *failure = std::move(cut);
    return MappedInflation::kCannotUndo;
  }
  return MappedInflation::kNotDone;
}

}  // namespace sfx::unzip
