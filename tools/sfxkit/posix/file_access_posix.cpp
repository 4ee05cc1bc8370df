/*
 * Gives the packer its file operations on POSIX systems, mostly as thin wrappers over single
 * system calls. Failures come back as false, nullopt or an empty string, with a reason where the
 * signature has room for one. LookAt and IdentityOf differ on purpose in how they treat symbolic
 * links.
 */
#include "file_access.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>

#include "posix/regular_file.h"

namespace sfx::packer {

std::FILE* OpenFile(const std::string& path, const char* mode) { return std::fopen(path.c_str(), mode); }

bool SeekFile(std::FILE* file, std::uint64_t offset) { return fseeko(file, static_cast<off_t>(offset), SEEK_SET) == 0; }

bool RemoveFile(const std::string& path) { return unlink(path.c_str()) == 0; }

// rename() replaces an existing target in one step, but works only within one file system; across
// two it fails and `error` says so.
bool MoveIntoPlace(const std::string& from, const std::string& to, std::string* error) {
  if (std::rename(from.c_str(), to.c_str()) == 0) return true;
  *error = std::strerror(errno);
  return false;
}

// lstat does not follow links, so a link is reported as kLink even when its target is missing.
std::optional<FileFacts> LookAt(const std::string& path) {
  struct stat st {};
  if (lstat(path.c_str(), &st) != 0) return std::nullopt;
  FileFacts facts;
  facts.kind = S_ISLNK(st.st_mode) ? FileKind::kLink
               : S_ISDIR(st.st_mode) ? FileKind::kFolder
               : S_ISREG(st.st_mode) ? FileKind::kFile
                                     : FileKind::kOther;
  // For folders and links st_size is not a content length, so they count as 0.
  facts.size = facts.kind == FileKind::kFile ? static_cast<std::uint64_t>(st.st_size) : 0;
  facts.modified = st.st_mtime;
  return facts;
}

// stat follows links: a link and its target get the same device and inode pair, and so compare as
// one file.
std::optional<FileIdentity> IdentityOf(const std::string& path) {
  struct stat st {};
  if (stat(path.c_str(), &st) != 0) return std::nullopt;
  return FileIdentity{static_cast<std::uint64_t>(st.st_dev), static_cast<std::uint64_t>(st.st_ino)};
}

// The descriptor is closed again at once, so the answer holds for this moment only.
std::optional<Failure> ReadableFileProblem(const std::string& path) {
  struct stat st {};
  Failure failure;
  const int fd = posix::OpenRegularFile(path, &st, &failure);
  if (fd < 0) return failure;
  close(fd);
  return std::nullopt;
}

std::string SystemErrorText(std::uint32_t code) { return std::strerror(static_cast<int>(code)); }

bool IsTerminal(std::FILE* stream) { return isatty(fileno(stream)) != 0; }

// Empty when the link cannot be read, for instance where /proc is not mounted.
std::string OwnProgramPath() {
  std::error_code ec;
  const auto self = std::filesystem::read_symlink("/proc/self/exe", ec);
  return ec ? std::string() : self.string();
}

}  // namespace sfx::packer
