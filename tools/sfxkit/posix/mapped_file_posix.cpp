/*
 * Maps a regular file read-only into memory. Open returns an object whose ok_ is set on success
 * alone, with `failure` filled in otherwise.
 */
#include "mapped_file.h"

#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "posix/regular_file.h"

namespace sfx::packer {

void MappedFile::Unmap(void* data, std::size_t size) { munmap(data, size); }

MappedFile MappedFile::Open(const std::string& path, Failure* failure) {
  MappedFile f;
  struct stat st {};
  const int fd = posix::OpenRegularFile(path, &st, failure);
  if (fd < 0) return f;
  f.size_ = static_cast<std::size_t>(st.st_size);
  // mmap refuses a length of zero, so an empty file succeeds with no data and size 0.
  if (f.size_ > 0) {
    void* p = mmap(nullptr, f.size_, PROT_READ, MAP_PRIVATE, fd, 0);
    if (p == MAP_FAILED) {
      *failure = Failure::Io("cannot read '" + path + "'", path, std::strerror(errno));
      close(fd);
      f.size_ = 0;
      return f;
    }
    // One sequential pass over the whole file is what every caller makes.
    madvise(p, f.size_, MADV_SEQUENTIAL | MADV_WILLNEED);
    f.data_ = p;
  }
  // The mapping stays valid after its descriptor is closed.
  close(fd);
  f.ok_ = true;
  return f;
}

}  // namespace sfx::packer
