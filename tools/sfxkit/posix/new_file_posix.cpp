/*
 * Creates a uniquely named file next to a given stem, writes it and closes it with its final
 * permissions. The calls go Create, then Write or WriteAt, then Close; both writers need an open
 * handle and loop until all bytes are out.
 */
#include "new_file.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <utility>

namespace sfx::packer {

// Closes the handle only; the file itself stays on disk.
void NewFile::Abandon() {
  if (handle_ != kNone) close(static_cast<int>(handle_));
  handle_ = kNone;
}

NewFile NewFile::Create(const std::string& stem, std::string* error) {
  NewFile f;
  // mkstemp replaces the six X in place, so the string must be writable and holds the real name
  // afterwards.
  std::string name = stem + "XXXXXX";
  const int fd = mkstemp(name.data());
  if (fd < 0) {
    *error = std::strerror(errno);
    return f;
  }
  f.path_ = std::move(name);
  f.handle_ = fd;
  return f;
}

bool NewFile::Write(ByteView bytes, std::string* error) {
  while (!bytes.empty()) {
    const ssize_t n = write(static_cast<int>(handle_), bytes.data(), bytes.size());
    if (n < 0 && errno == EINTR) continue;
    // A write of 0 bytes sets no errno, so it is reported as a full disk rather than with a stale
    // code.
    if (n <= 0) {
      *error = std::strerror(n == 0 ? ENOSPC : errno);
      return false;
    }
    bytes.remove_prefix(static_cast<std::size_t>(n));
  }
  return true;
}

// pwrite leaves the file position alone, so a later Write continues where the last one stopped.
bool NewFile::WriteAt(std::uint64_t offset, ByteView bytes, std::string* error) {
  while (!bytes.empty()) {
    const ssize_t n = pwrite(static_cast<int>(handle_), bytes.data(), bytes.size(), static_cast<off_t>(offset));
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      *error = std::strerror(n == 0 ? ENOSPC : errno);
      return false;
    }
    bytes.remove_prefix(static_cast<std::size_t>(n));
    offset += static_cast<std::uint64_t>(n);
  }
  return true;
}

bool NewFile::Close(bool executable, std::string* error) {
  // The handle is given up first, so that Abandon cannot close the same descriptor a second time.
  const int fd = static_cast<int>(std::exchange(handle_, kNone));
  // mkstemp makes the file 0600; an installer is for others to run too.
  const bool moded = fchmod(fd, executable ? 0755 : 0644) == 0;
  if (!moded) *error = std::strerror(errno);
  // Closes even when the mode could not be set, and keeps the first error. close() can itself
  // report a late write error.
  const bool closed = close(fd) == 0;
  if (moded && !closed) *error = std::strerror(errno);
  return moded && closed;
}

}  // namespace sfx::packer
