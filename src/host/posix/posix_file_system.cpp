// Real files on Linux behind the Windows-shaped seam. Read-only maps to the
// write bits of the mode; hidden, system and archive have no equivalent and
// no effect; there is no creation time to set.
#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>

#include "host/file_system.h"
#include "host/posix/posix_path.h"

namespace sfx::host {
namespace {

using posix::FromPosixPath;
using posix::ToPosixPath;

constexpr std::int64_t kTicksPerSecond = 10'000'000;
// Seconds from 1601-01-01 (the FILETIME epoch) to 1970-01-01.
constexpr std::int64_t kEpochDifference = 11'644'473'600;

timespec ToTimespec(const FileTime& t) {
  timespec ts{};
  if (t.ticks == 0) {
    ts.tv_nsec = UTIME_OMIT;
    return ts;
  }
  const auto ticks = static_cast<std::int64_t>(t.ticks);
  ts.tv_sec = static_cast<time_t>(ticks / kTicksPerSecond - kEpochDifference);
  ts.tv_nsec = static_cast<long>(ticks % kTicksPerSecond * 100);
  return ts;
}

FileStatus Failure(FileStep step, const AnsiText& path) {
  return FileStatus::Failed(step, static_cast<std::uint32_t>(errno), path);
}

FileStatus OkOr(bool ok, FileStep step, const AnsiText& path) { return ok ? FileStatus::Ok() : Failure(step, path); }

class PosixView final : public FileView {
 public:
  PosixView(void* base, std::size_t length, std::size_t skip, std::size_t size)
      : FileView(static_cast<char*>(base) + skip, size), base_(base), length_(length) {}
  ~PosixView() override { ::munmap(base_, length_); }

 private:
  void* base_;
  std::size_t length_;
};

// Maps [offset, offset + size) of `fd` from the page it starts in.
std::unique_ptr<FileView> MapFile(int fd, std::uint64_t offset, std::size_t size, int protection) {
  static const std::uint64_t page = static_cast<std::uint64_t>(::sysconf(_SC_PAGESIZE));
  const std::uint64_t start = offset - offset % page;
  const auto skip = static_cast<std::size_t>(offset - start);
  if (size == 0 || size > SIZE_MAX - skip) return nullptr;
  void* base = ::mmap(nullptr, skip + size, protection, MAP_SHARED, fd, static_cast<off_t>(start));
  if (base == MAP_FAILED) return nullptr;
  // Both are gone through front to back, once.
  ::madvise(base, skip + size, MADV_SEQUENTIAL);
  return std::make_unique<PosixView>(base, skip + size, skip, size);
}

class PosixFile final : public File {
 public:
  PosixFile(int fd, AnsiText path) : fd_(fd), path_(std::move(path)) {}
  ~PosixFile() override { Close(); }
  PosixFile(const PosixFile&) = delete;
  PosixFile& operator=(const PosixFile&) = delete;

  std::int64_t Read(void* into, std::size_t size) override {
    for (;;) {
      const ssize_t n = ::read(fd_, into, size);
      if (n >= 0) return n;
      if (errno != EINTR) return -1;
    }
  }

  FileStatus Write(const void* from, std::size_t size) override {
    const char* p = static_cast<const char*>(from);
    while (size > 0) {
      const ssize_t n = ::write(fd_, p, size);
      if (n < 0 && errno == EINTR) continue;
      if (n == 0) errno = ENOSPC;
      if (n <= 0) return Failure(FileStep::kWrite, path_);
      p += n;
      size -= static_cast<std::size_t>(n);
    }
    return FileStatus::Ok();
  }

  bool Seek(std::int64_t offset, SeekFrom from) override {
    const int whence = from == SeekFrom::kBegin ? SEEK_SET : from == SeekFrom::kCurrent ? SEEK_CUR : SEEK_END;
    return ::lseek(fd_, offset, whence) >= 0;
  }

  std::int64_t Tell() override { return ::lseek(fd_, 0, SEEK_CUR); }

  bool IsDiskFile() override {
    struct stat st{};
    return ::fstat(fd_, &st) == 0 && S_ISREG(st.st_mode);
  }

  bool SetTimes(const FileTime&, const FileTime& access, const FileTime& write) override {
    const timespec times[2] = {ToTimespec(access), ToTimespec(write)};
    return ::futimens(fd_, times) == 0;
  }

  bool SetAttributes(std::uint32_t attributes) override {
    struct stat st{};
    if (::fstat(fd_, &st) != 0) return false;
    const mode_t old = st.st_mode & 07777;
    const mode_t mode = (attributes & kAttrReadOnly) ? old & ~mode_t{0222} : old | S_IWUSR;
    return mode == old || ::fchmod(fd_, mode) == 0;
  }

  std::unique_ptr<FileView> MapForReading(std::uint64_t offset, std::size_t size) override {
    struct stat st{};
    // Reading a mapped page past the end of the file would end the process.
    if (::fstat(fd_, &st) != 0 || offset > static_cast<std::uint64_t>(st.st_size) ||
        size > static_cast<std::uint64_t>(st.st_size) - offset) {
      return nullptr;
    }
    return MapFile(fd_, offset, size, PROT_READ);
  }

  std::unique_ptr<FileView> MapForWriting(std::size_t size) override {
    // The blocks are taken before any page is written: a page of a sparse
    // file that finds the disk full would end the process, where a failed
    // write only fails the entry.
    std::unique_ptr<FileView> view;
    if (size > 0 && ::fallocate(fd_, 0, 0, static_cast<off_t>(size)) == 0)
      view = MapFile(fd_, 0, size, PROT_READ | PROT_WRITE);
    // A failed allocation may have taken some blocks; the file is empty again.
    if (!view && ::ftruncate(fd_, 0) != 0) return nullptr;
    return view;
  }

  FileStatus Truncate(std::uint64_t length) override {
    const bool cut = ::ftruncate(fd_, static_cast<off_t>(length)) == 0 &&
                     ::lseek(fd_, static_cast<off_t>(length), SEEK_SET) >= 0;
    return OkOr(cut, FileStep::kWrite, path_);
  }

  FileStatus Close() override {
    if (fd_ < 0) return FileStatus::Ok();
    const int rc = ::close(fd_);
    fd_ = -1;
    return OkOr(rc == 0, FileStep::kClose, path_);
  }

 private:
  int fd_;
  AnsiText path_;
};

class PosixFileSystem final : public FileSystem {
 public:
  bool Exists(const AnsiText& path) override {
    // The Windows file search finds nothing for a name that ends in a
    // separator; keep that so callers behave alike on both systems.
    if (path.empty() || path.back() == '\\' || path.back() == '/') return false;
    struct stat st{};
    return ::lstat(ToPosixPath(path).c_str(), &st) == 0;
  }

  bool Accessible(const AnsiText& path) override {
    if (path.empty()) return false;
    // A trailing "/" makes the system require a folder, as a trailing
    // backslash does on Windows.
    return ::access(ToPosixPath(path).c_str(), F_OK) == 0;
  }

  FileStatus CreateFolder(const AnsiText& path) override {
    if (path.empty()) return FileStatus::Failed(FileStep::kCreateFolder, ENOENT, path);
    return OkOr(::mkdir(ToPosixPath(path).c_str(), 0777) == 0, FileStep::kCreateFolder, path);
  }

  FileStatus SetAttributes(const AnsiText& path, std::uint32_t attributes) override {
    const std::string p = ToPosixPath(path);
    struct stat st{};
    if (path.empty()) return FileStatus::Failed(FileStep::kSetAttributes, ENOENT, path);
    // chmod follows a symbolic link, and a hard link's mode is the other
    // name's mode too: neither is this file's to change.
    if (::lstat(p.c_str(), &st) != 0) return Failure(FileStep::kSetAttributes, path);
    if (S_ISLNK(st.st_mode) || (S_ISREG(st.st_mode) && st.st_nlink > 1))
      return FileStatus::Failed(FileStep::kSetAttributes, EPERM, path);
    const mode_t old = st.st_mode & 07777;
    const mode_t mode = (attributes & kAttrReadOnly) ? old & ~mode_t{0222} : old | S_IWUSR;
    return OkOr(mode == old || ::chmod(p.c_str(), mode) == 0, FileStep::kSetAttributes, path);
  }

  OpenedFile OpenRead(const AnsiText& path) override {
    if (path.empty()) return {nullptr, FileStatus::Failed(FileStep::kOpen, ENOENT, path)};
    // Without O_NONBLOCK, opening a FIFO waits for a writer that may never
    // come; only regular files are read, so nothing else is waited for.
    const int fd = ::open(ToPosixPath(path).c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0) return {nullptr, Failure(FileStep::kOpen, path)};
    struct stat st{};
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
      ::close(fd);
      return {nullptr, FileStatus::Failed(FileStep::kOpen, S_ISDIR(st.st_mode) ? EISDIR : EINVAL, path)};
    }
    ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
    return {std::make_unique<PosixFile>(fd, path), FileStatus::Ok()};
  }

  OpenedFile Create(const AnsiText& path, std::uint32_t attributes) override {
    return CreateFile(path, attributes, O_WRONLY);
  }

  // A shared writable mapping needs the file open for reading too.
  OpenedFile CreateForMapping(const AnsiText& path, std::uint32_t attributes) override {
    return CreateFile(path, attributes, O_RDWR);
  }

  FileStatus RemoveFile(const AnsiText& path) override {
    if (path.empty()) return FileStatus::Failed(FileStep::kRemove, ENOENT, path);
    return OkOr(::unlink(ToPosixPath(path).c_str()) == 0, FileStep::kRemove, path);
  }

  bool IsLink(const AnsiText& path) override {
    struct stat st{};
    std::string p = ToPosixPath(path);
    while (p.size() > 1 && p.back() == '/') p.pop_back();
    return !p.empty() && ::lstat(p.c_str(), &st) == 0 && S_ISLNK(st.st_mode);
  }

  AnsiText CurrentFolder() override {
    char buf[PATH_MAX];
    if (::getcwd(buf, sizeof buf) == nullptr) return {};
    return FromPosixPath(buf);
  }

 private:
  static OpenedFile CreateFile(const AnsiText& path, std::uint32_t attributes, int access) {
    if (path.empty()) return {nullptr, FileStatus::Failed(FileStep::kCreate, ENOENT, path)};
    const std::string p = ToPosixPath(path);
    struct stat old{};
    if (::lstat(p.c_str(), &old) == 0) {
      if (S_ISLNK(old.st_mode)) return {nullptr, FileStatus::Failed(FileStep::kCreate, ELOOP, path)};
      if (S_ISREG(old.st_mode)) {
        // Windows refuses to replace a read-only file, even for an
        // administrator; root on Linux would not be stopped by the mode.
        if (!(old.st_mode & 0222)) return {nullptr, FileStatus::Failed(FileStep::kCreate, EACCES, path)};
        // A new file in place of the old name: writing into the old one
        // would also change every other name (hard link) it has.
        if (::unlink(p.c_str()) != 0) return {nullptr, Failure(FileStep::kCreate, path)};
      }
    }
    const mode_t mode = (attributes & kAttrReadOnly) ? 0444 : 0666;
    const int fd = ::open(p.c_str(), access | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, mode);
    if (fd < 0) return {nullptr, Failure(FileStep::kCreate, path)};
    return {std::make_unique<PosixFile>(fd, path), FileStatus::Ok()};
  }
};

}  // namespace

FileSystem& RealFileSystem() {
  static PosixFileSystem fs;
  return fs;
}

}  // namespace sfx::host
