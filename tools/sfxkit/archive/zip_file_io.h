#pragma once
// The file functions minizip reads and writes archives through: UTF-8
// paths, as everywhere in the packer, whatever the system takes.
#include <minizip/ioapi.h>

namespace sfx::packer {

zlib_filefunc64_def ZipFileFunctions();

}  // namespace sfx::packer
