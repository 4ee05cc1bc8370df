#pragma once
// Refusing archives that the installer would not install completely.
#include <string>

#include "text/byte_buffer.h"

namespace sfx::packer {

// Empty when every entry of the ZIP file at `path` can be installed: stored
// or deflated, not encrypted, a name that stays inside the target folder and
// fits code page 936, and every file's folders given by earlier entries.
// Otherwise the first problem, naming the entry.
std::string CheckArchiveEntries(const std::string& path);

// Empty when the archive passes the installer's test of its first bytes;
// else why not. `zipStart` is the archive's first bytes (32 are enough), or
// all of it.
std::string CheckArchiveStart(ByteView zipStart);

}  // namespace sfx::packer
