/*
 * Opens a path for reading and refuses whatever is not a regular file. The type is tested on the
 * open descriptor, not on the path, so it belongs to the very file that will be read.
 */
#include "posix/regular_file.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace sfx::packer::posix {

int OpenRegularFile(const std::string& path, struct stat* st, Failure* failure) {
  // O_NONBLOCK lets the open of a FIFO without a writer return, and O_NOCTTY keeps a terminal from
  // becoming the controlling one.
  const int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY);
  if (fd < 0) {
    // Saved at once, because building the message may change errno.
    const int code = errno;
    Failure f = Failure::Io("cannot open '" + path + "'", path, std::strerror(code));
    // A path that names nothing is the user's to fix, not the machine's.
    if (code == ENOENT || code == ENOTDIR || code == ENAMETOOLONG || code == ELOOP) f.kind = FailureKind::kBadInput;
    *failure = std::move(f);
    return -1;
  }
  if (fstat(fd, st) != 0 || !S_ISREG(st->st_mode)) {
    *failure = S_ISDIR(st->st_mode) ? Failure::BadInput("'" + path + "' is a folder, not a file", path)
                                    : Failure::BadInput("'" + path + "' is not a regular file", path);
    close(fd);
    return -1;
  }
  return fd;
}

}  // namespace sfx::packer::posix
