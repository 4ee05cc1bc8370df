/*
 * Builds the output under a temporary name and renames it over the target only once it is
 * complete, so a failure on the way leaves an existing file there untouched. Callers use Write and
 * Patch in any mix, then Finish, then Commit. Small writes gather in pending_, while size_ counts
 * the bytes on disk and in memory together, which lets Patch tell where an offset lies. The first
 * error message is kept, and Commit refuses while there is one.
 */
#include "atomic_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <memory>

namespace sfx::packer {
namespace {

constexpr std::size_t kGather = 256 * 1024;

}  // namespace

AtomicFile::AtomicFile(const std::string& path, bool executable, std::string* error)
    : path_(path), temporary_(path + ".tmp-XXXXXX"), executable_(executable) {
  // Beside the output, so the final rename stays on one file system; a new
  // file under a unique name, created exclusively, so nothing planted there
  // (a link above all) receives the installer.
  fd_ = mkstemp(temporary_.data());
  if (fd_ < 0) {
    error_ = "cannot write '" + path_ + "': " + std::strerror(errno);
    *error = error_;
    return;
  }
  // Made only now because mkstemp has just replaced the X's in temporary_ with the real name.
  guard_ = std::make_unique<TempFileGuard>(temporary_);
  pending_.reserve(kGather);
}

AtomicFile::~AtomicFile() {
  if (fd_ >= 0) close(fd_);
}

// Reads errno, so it must run straight after the call that failed. A later failure does not
// replace the first message.
bool AtomicFile::Fail() {
  if (error_.empty()) error_ = "cannot write '" + path_ + "': " + std::strerror(errno);
  return false;
}

bool AtomicFile::WriteAll(ByteView bytes) {
  while (!bytes.empty()) {
    const ssize_t n = write(fd_, bytes.data(), bytes.size());
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      // A write that returns 0 sets no errno, so one is supplied for the message.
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
  size_ += bytes.size();
  if (pending_.size() + bytes.size() <= kGather) {
    pending_.append(bytes);
    return true;
  }
  // The gathered bytes must go first to keep the order. With 200 KiB pending, a 100 KiB write
  // passes the limit: the 200 are flushed, then the 100 go straight to the file without being
  // copied.
  return Flush() && WriteAll(bytes);
}

bool AtomicFile::Patch(std::uint64_t offset, ByteView bytes) {
  if (!ok()) return false;
  // Written as a subtraction so that a huge offset cannot wrap the sum round and pass.
  if (offset > size_ || bytes.size() > size_ - offset) {
    error_ = "cannot write '" + path_ + "': a patch past the end of what was written";
    return false;
  }
  // The file offset of the first byte still in memory. With size_ 1000 and 300 pending it is 700:
  // a patch at 750 changes pending_ at 50, while one at 690 flushes and is written with pwrite,
  // which leaves the append position alone.
  const std::uint64_t gathered = size_ - pending_.size();
  if (offset >= gathered) {
    pending_.replace(static_cast<std::size_t>(offset - gathered), bytes.size(), bytes);
    return true;
  }
  if (!Flush()) return false;
  while (!bytes.empty()) {
    const ssize_t n = pwrite(fd_, bytes.data(), bytes.size(), static_cast<off_t>(offset));
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      if (n == 0) errno = ENOSPC;
      return Fail();
    }
    bytes.remove_prefix(static_cast<std::size_t>(n));
    offset += static_cast<std::uint64_t>(n);
  }
  return true;
}

bool AtomicFile::Finish() {
  if (!ok() || !Flush()) return false;
  // mkstemp makes the file 0600; an installer is for others to run too.
  if (fchmod(fd_, executable_ ? 0755 : 0644) != 0) return Fail();
  const int fd = fd_;
  // Cleared before the close, so the destructor does not close the same descriptor again even when
  // close reports an error.
  fd_ = -1;
  if (close(fd) != 0) return Fail();
  return true;
}

bool AtomicFile::Commit() {
  // A descriptor still open means Finish has not succeeded, so the file may be incomplete.
  if (!error_.empty() || fd_ >= 0) return false;
  if (std::rename(temporary_.c_str(), path_.c_str()) != 0) return Fail();
  guard_->Keep();
  return true;
}

}  // namespace sfx::packer
