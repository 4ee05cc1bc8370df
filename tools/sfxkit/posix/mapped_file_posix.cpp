#include "mapped_file.h"

#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace sfx::packer {
namespace {

// Opens without waiting (a FIFO's open blocks until a writer comes) and
// keeps the descriptor only for a regular file.
int OpenRegular(const std::string& path, struct stat* st, std::string* error) {
  const int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY);
  if (fd < 0) {
    *error = "cannot open '" + path + "': " + std::strerror(errno);
    return -1;
  }
  if (fstat(fd, st) != 0 || !S_ISREG(st->st_mode)) {
    *error = "'" + path + "' is not a regular file";
    close(fd);
    return -1;
  }
  return fd;
}

}  // namespace

void MappedFile::Unmap(void* data, std::size_t size) { munmap(data, size); }

std::string RegularFileProblem(const std::string& path) {
  struct stat st {};
  std::string error;
  const int fd = OpenRegular(path, &st, &error);
  if (fd >= 0) close(fd);
  return error;
}

MappedFile MappedFile::Open(const std::string& path, std::string* error) {
  MappedFile f;
  struct stat st {};
  const int fd = OpenRegular(path, &st, error);
  if (fd < 0) return f;
  f.size_ = static_cast<std::size_t>(st.st_size);
  if (f.size_ > 0) {
    void* p = mmap(nullptr, f.size_, PROT_READ, MAP_PRIVATE, fd, 0);
    if (p == MAP_FAILED) {
      *error = "cannot read '" + path + "': " + std::strerror(errno);
      close(fd);
      f.size_ = 0;
      return f;
    }
    // One sequential pass over the whole file is what every caller makes.
    madvise(p, f.size_, MADV_SEQUENTIAL | MADV_WILLNEED);
    f.data_ = p;
  }
  close(fd);
  f.ok_ = true;
  return f;
}

}  // namespace sfx::packer
