#include "mapped_file.h"

#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <utility>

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

MappedFile MappedFile::Open(const std::string& path, std::string* error) {
  MappedFile f;
  const int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) {
    *error = "cannot open '" + path + "': " + std::strerror(errno);
    return f;
  }
  struct stat st {};
  if (fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
    *error = "'" + path + "' is not a regular file";
    close(fd);
    return f;
  }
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
  const std::string temp = path + ".tmp-sfxkit";
  const int fd = open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, executable ? 0755 : 0644);
  if (fd < 0) {
    *error = "cannot write '" + path + "': " + std::strerror(errno);
    return false;
  }
  for (ByteView part : parts) {
    while (!part.empty()) {
      const ssize_t n = write(fd, part.data(), part.size());
      if (n <= 0) {
        if (n < 0 && errno == EINTR) continue;
        *error = "cannot write '" + path + "': " + std::strerror(errno);
        close(fd);
        unlink(temp.c_str());
        return false;
      }
      part.remove_prefix(static_cast<std::size_t>(n));
    }
  }
  if (close(fd) != 0 || std::rename(temp.c_str(), path.c_str()) != 0) {
    *error = "cannot write '" + path + "': " + std::strerror(errno);
    unlink(temp.c_str());
    return false;
  }
  return true;
}

}  // namespace sfx::packer
