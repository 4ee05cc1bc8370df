#include "atomic_file.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

namespace sfx::packer {
namespace {

constexpr std::size_t kGather = 256 * 1024;

}  // namespace

AtomicFile::AtomicFile(const std::string& path, bool executable, std::string* error)
    : path_(path), temporary_(path + ".tmp-sfxkit") {
  fd_ = open(temporary_.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, executable ? 0755 : 0644);
  if (fd_ < 0) {
    error_ = "cannot write '" + path_ + "': " + std::strerror(errno);
    *error = error_;
  }
  pending_.reserve(kGather);
}

AtomicFile::~AtomicFile() {
  if (fd_ >= 0) close(fd_);
  if (!committed_) unlink(temporary_.c_str());
}

bool AtomicFile::Fail() {
  if (error_.empty()) error_ = "cannot write '" + path_ + "': " + std::strerror(errno);
  return false;
}

bool AtomicFile::WriteAll(ByteView bytes) {
  while (!bytes.empty()) {
    const ssize_t n = write(fd_, bytes.data(), bytes.size());
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      if (n == 0) errno = ENOSPC;
      return Fail();
    }
    bytes.remove_prefix(static_cast<std::size_t>(n));
  }
  return true;
}

bool AtomicFile::Flush() {
  if (pending_.empty()) return true;
  const bool written = WriteAll(pending_);
  pending_.clear();
  return written;
}

bool AtomicFile::Write(ByteView bytes) {
  if (!ok()) return false;
  if (pending_.size() + bytes.size() <= kGather) {
    pending_.append(bytes);
    return true;
  }
  return Flush() && WriteAll(bytes);
}

bool AtomicFile::Finish() {
  if (!ok() || !Flush()) return false;
  const int fd = fd_;
  fd_ = -1;
  if (close(fd) != 0) return Fail();
  return true;
}

bool AtomicFile::Commit() {
  if (!error_.empty() || fd_ >= 0) return false;
  if (std::rename(temporary_.c_str(), path_.c_str()) != 0) return Fail();
  committed_ = true;
  return true;
}

}  // namespace sfx::packer
