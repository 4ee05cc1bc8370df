/*
 * Serves reads of a regular file through one read-only mapping, which View reuses or replaces. The
 * object owns the descriptor from Open until its destruction. A returned view points into the
 * mapping, so it must not be used after a later View call that maps another stretch.
 */
#include "package/posix/mapped_image.h"

#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace sfx::package::posix {

std::unique_ptr<MappedImage> MappedImage::Open(const std::string& path, std::size_t window, std::string* error) {
  // Never waits on a FIFO or a device: what is not a regular file is refused.
  const int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY);
  if (fd < 0) {
    *error = "cannot open '" + path + "': " + std::strerror(errno);
    return nullptr;
  }
  struct stat st {};
  if (fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
    *error = "'" + path + "' is not a regular file";
    close(fd);
    return nullptr;
  }
  return std::unique_ptr<MappedImage>(new MappedImage(fd, static_cast<std::uint64_t>(st.st_size), window));
}

MappedImage::~MappedImage() {
  Unmap();
  close(fd_);
}

void MappedImage::Unmap() {
  if (mapped_) munmap(mapped_, mappedLength_);
  mapped_ = nullptr;
  mappedLength_ = 0;
}

ByteView MappedImage::View(std::uint64_t offset, std::size_t length) {
  // Subtracting from size_ after the offset test avoids the wraparound that offset + length could
  // have.
  if (length > window_ || offset > size_ || length > size_ - offset) return {};
  // An empty read succeeds with a non-null pointer; mmap would reject a length of zero.
  if (length == 0) return ByteView("", 0);
  if (mapped_ && offset >= mappedOffset_ && offset - mappedOffset_ + length <= mappedLength_)
    return {static_cast<const char*>(mapped_) + (offset - mappedOffset_), length};
  Unmap();
  static const std::uint64_t page = static_cast<std::uint64_t>(sysconf(_SC_PAGESIZE));
  // mmap needs a page-aligned offset: with 4096-byte pages, offset 10000 and length 100 map 1908
  // bytes from 8192, and the view starts 1808 bytes in.
  const std::uint64_t start = offset - offset % page;
  const auto span = static_cast<std::size_t>(offset - start) + length;
  void* p = mmap(nullptr, span, PROT_READ, MAP_PRIVATE, fd_, static_cast<off_t>(start));
  if (p == MAP_FAILED) return {};
  // Readers go through a window front to back, once.
  madvise(p, span, MADV_SEQUENTIAL | MADV_WILLNEED);
  mapped_ = p;
  mappedOffset_ = start;
  mappedLength_ = span;
  return {static_cast<const char*>(p) + (offset - start), length};
}

}  // namespace sfx::package::posix
