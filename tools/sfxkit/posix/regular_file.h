#pragma once
// Opening a file the packer reads, refusing what is not a regular file.
#include <sys/stat.h>

#include <string>

#include "failure.h"

namespace sfx::packer::posix {

// A descriptor for reading `path`, or -1 with `failure` saying why: a
// missing file or one that is not a regular file is bad input, any other
// refusal of the system an I/O failure. Never waits: a FIFO or a device is
// refused rather than opened for a read that might never return.
int OpenRegularFile(const std::string& path, struct stat* st, Failure* failure);

}  // namespace sfx::packer::posix
