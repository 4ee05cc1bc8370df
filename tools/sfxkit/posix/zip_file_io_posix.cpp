/*
 * Supplies minizip with its own stdio-based 64-bit file functions.
 */
#include "zip_file_io.h"

namespace sfx::packer {

zlib_filefunc64_def ZipFileFunctions() {
  zlib_filefunc64_def functions{};
  fill_fopen64_filefunc(&functions);
  return functions;
}

}  // namespace sfx::packer
