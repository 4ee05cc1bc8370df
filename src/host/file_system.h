#pragma once
// The file-system seam. Paths are code page 936 texts with Windows
// separators; the Windows implementation converts them to UTF-16 and calls
// the W functions, the POSIX one maps them onto real files on Linux.
#include <cstddef>
#include <cstdint>
#include <memory>

#include "host/file_attributes.h"
#include "host/file_status.h"
#include "text/ansi_text.h"

namespace sfx::host {

// A Windows FILETIME: 100-nanosecond intervals since 1601-01-01 UTC. Zero
// means "no time": setting it leaves that time of the file as it is, as the
// Windows file system does with a zero FILETIME.
struct FileTime {
  std::uint64_t ticks = 0;
  friend bool operator==(const FileTime&, const FileTime&) = default;
};

enum class SeekFrom { kBegin, kCurrent, kEnd };

// A stretch of a file mapped into memory; destroying it unmaps it, and what
// was written into it is then the file's.
class FileView {
 public:
  FileView(char* data, std::size_t size) : data_(data), size_(size) {}
  virtual ~FileView() = default;
  FileView(const FileView&) = delete;
  FileView& operator=(const FileView&) = delete;
  char* data() const { return data_; }
  std::size_t size() const { return size_; }

 private:
  char* data_;
  std::size_t size_;
};

// An open file. Destroying it closes it. Writes and the close report why
// they failed, with the file's path.
class File {
 public:
  virtual ~File() = default;
  // Bytes read, 0 at the end, -1 on error.
  virtual std::int64_t Read(void* into, std::size_t size) = 0;
  virtual FileStatus Write(const void* from, std::size_t size) = 0;
  virtual bool Seek(std::int64_t offset, SeekFrom from) = 0;
  virtual std::int64_t Tell() = 0;
  // Whether the handle is a disk file (as opposed to a device or pipe).
  virtual bool IsDiskFile() = 0;
  virtual bool SetTimes(const FileTime& creation, const FileTime& access, const FileTime& write) = 0;
  // The same change as FileSystem::SetAttributes, through the open file:
  // no second lookup of its path.
  virtual bool SetAttributes(std::uint32_t attributes) = 0;
  // Closes now and reports whether the close succeeded (the last buffered
  // write may fail only here).
  virtual FileStatus Close() = 0;

  // Mapping lets a large entry be inflated in one call straight into its
  // file, without holding it in memory. A file that cannot be mapped keeps
  // these defaults, and its callers read and write it as ever.
  //
  // The bytes [offset, offset + size) of a file opened for reading, mapped
  // read-only; null when they cannot be (too little address space, a file
  // shorter than that). Valid until the file is next read or closed (a
  // file read out of a mapping it already holds lends that).
  virtual std::unique_ptr<FileView> MapForReading(std::uint64_t offset, std::size_t size) {
    (void)offset;
    (void)size;
    return nullptr;
  }
  // Makes an empty file created for mapping (FileSystem::CreateForMapping)
  // `size` bytes long, with the disk space for them taken, and maps them
  // for writing; null when that cannot be (a full disk, too little address
  // space), and the file is then empty still.
  virtual std::unique_ptr<FileView> MapForWriting(std::size_t size) {
    (void)size;
    return nullptr;
  }
  // Cuts the file to `length` bytes and puts the position there; no view
  // of it may be left.
  virtual FileStatus Truncate(std::uint64_t length) {
    (void)length;
    return FileStatus::Failed(FileStep::kWrite, 0, {});
  }
};

// A file just opened or created, or why it could not be.
struct OpenedFile {
  std::unique_ptr<File> file;
  FileStatus status;

  explicit operator bool() const { return file != nullptr; }
  File* operator->() const { return file.get(); }
};

class FileSystem {
 public:
  virtual ~FileSystem() = default;
  // Whether the system's file search finds an entry at `path` (a folder
  // counts; a path ending in a separator finds nothing).
  virtual bool Exists(const AnsiText& path) = 0;
  // The C runtime's existence test (access mode 0): a file or a folder is
  // there. Unlike the file search, a path ending in a separator names a
  // folder and a drive root exists, which is what building a folder path
  // level by level ("C:\\", "C:\\a\\", ...) needs.
  virtual bool Accessible(const AnsiText& path) = 0;
  // Creates one folder; fails when it exists already or its parent is missing.
  virtual FileStatus CreateFolder(const AnsiText& path) = 0;
  virtual FileStatus SetAttributes(const AnsiText& path, std::uint32_t attributes) = 0;
  // Opens an existing file for reading, shared with other readers.
  virtual OpenedFile OpenRead(const AnsiText& path) = 0;
  // Creates or replaces a file for writing, shared with no other opener.
  // Never writes through a link: a symbolic link at `path` makes it fail,
  // and a file that shares its data with other names (a hard link) is
  // replaced by a new file rather than overwritten.
  virtual OpenedFile Create(const AnsiText& path, std::uint32_t attributes) = 0;
  // The same, for a file that may then be mapped for writing (on Windows a
  // mapping needs a file opened for reading too, which a file whose rights
  // allow writing only would refuse: callers fall back on Create). A file
  // system that does not map creates it as Create does.
  virtual OpenedFile CreateForMapping(const AnsiText& path, std::uint32_t attributes) {
    return Create(path, attributes);
  }
  virtual FileStatus RemoveFile(const AnsiText& path) = 0;
  virtual AnsiText CurrentFolder() = 0;
  // Whether `path` itself is a symbolic link, a junction or another
  // reparse point (never following it). Extraction refuses to write
  // through one, since it may lead anywhere. A file system that has no
  // links keeps this default.
  virtual bool IsLink(const AnsiText& path) {
    (void)path;
    return false;
  }
};

// The real file system of the platform the program runs on.
FileSystem& RealFileSystem();

}  // namespace sfx::host
