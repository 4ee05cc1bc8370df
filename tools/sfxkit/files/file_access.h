#pragma once
// The few file operations the packer needs by name, on UTF-8 paths, each
// done the way its system does it (posix/ and win32/).
#include <cstdint>
#include <cstdio>
#include <ctime>
#include <optional>
#include <string>

#include "failure.h"

namespace sfx::packer {

// std::fopen on a UTF-8 path; nullptr when it cannot be opened.
std::FILE* OpenFile(const std::string& path, const char* mode);

// Moves an open file to `offset` bytes from its start, beyond 2 GiB too.
bool SeekFile(std::FILE* file, std::uint64_t offset);

// Removes a file; false when it could not be removed.
bool RemoveFile(const std::string& path);

// Puts the finished file `from` in the place of `to`, replacing what is
// there; on failure `error` holds the system's reason.
bool MoveIntoPlace(const std::string& from, const std::string& to, std::string* error);

enum class FileKind { kFile, kFolder, kLink, kOther };

// What lies at `path`, without following a link: a link (or any redirection
// the system knows) is reported as such, never as what it points to.
struct FileFacts {
  FileKind kind = FileKind::kOther;
  std::uint64_t size = 0;
  std::time_t modified = 0;
};
std::optional<FileFacts> LookAt(const std::string& path);

// Which file a path leads to, links followed: two paths with the same
// identity are one file, however they are spelled (device and inode, or
// volume and file index on Windows).
struct FileIdentity {
  std::uint64_t volume = 0;
  std::uint64_t index = 0;
  friend bool operator==(const FileIdentity&, const FileIdentity&) = default;
};
// Nothing when nothing is at `path` or the system does not say.
std::optional<FileIdentity> IdentityOf(const std::string& path);

// Why `path` cannot be read as a regular file, or nothing when it can.
// Never waits: a FIFO or a device is refused rather than opened for a read
// that might never return.
std::optional<Failure> ReadableFileProblem(const std::string& path);

// The system's words for one of its error numbers (errno, or GetLastError
// on Windows): "No space left on device".
std::string SystemErrorText(std::uint32_t code);

// Whether the stream is a terminal (or a console window) a person watches.
bool IsTerminal(std::FILE* stream);

// This program's own file, or empty when the system does not say.
std::string OwnProgramPath();

}  // namespace sfx::packer
