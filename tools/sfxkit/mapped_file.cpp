#include "mapped_file.h"

#include "atomic_file.h"

#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <utility>

#include "temp_file.h"

namespace sfx::packer {

MappedFile::~MappedFile() {
  if (data_ && size_ > 0) munmap(data_, size_);
}

MappedFile::MappedFile(MappedFile&& other) noexcept
    : data_(std::exchange(other.data_, nullptr)), size_(std::exchange(other.size_, 0)), ok_(std::exchange(other.ok_, false)) {}

MappedFile& MappedFile::operator=(MappedFile&& other) noexcept {
  if (this != &other) {
    if (data_ && size_ > 0) munmap(data_, size_);
    data_ = std::exchange(other.data_, nullptr);
    size_ = std::exchange(other.size_, 0);
    ok_ = std::exchange(other.ok_, false);
  }
  return *this;
}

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

bool WriteFileAtomically(const std::string& path, std::initializer_list<ByteView> parts, bool executable,
                         std::string* error) {
  AtomicFile file(path, executable, error);
  for (ByteView part : parts) file.Write(part);
  if (file.Finish() && file.Commit()) return true;
  *error = file.error();
  return false;
}

}  // namespace sfx::packer
