// Real Windows files behind the seam. Paths arrive as code page 936 and go
// to the W functions converted explicitly, so Chinese names come out right
// whatever the system's code page for non-Unicode programs.
#include <windows.h>

#include <cstring>
#include <memory>

#include "host/file_system.h"
#include "host/win32/scoped_handles.h"
#include "text/win32/wide_text.h"

namespace sfx::host {
namespace {

using win32::FileHandle;
using win32::FindHandle;
using win32::KernelHandle;
using win32::MappedView;

std::wstring Wide(const AnsiText& path) { return text::win32::Cp936ToWide(path); }

FILETIME ToFiletime(const FileTime& t) {
  FILETIME ft;
  ft.dwLowDateTime = static_cast<DWORD>(t.ticks & 0xFFFFFFFFu);
  ft.dwHighDateTime = static_cast<DWORD>(t.ticks >> 32);
  return ft;
}

FileStatus Failure(FileStep step, const AnsiText& path) {
  return FileStatus::Failed(step, GetLastError(), path);
}

FileStatus OkOr(bool ok, FileStep step, const AnsiText& path) { return ok ? FileStatus::Ok() : Failure(step, path); }

class Win32View final : public FileView {
 public:
  Win32View(KernelHandle mapping, MappedView view, std::size_t skip, std::size_t size)
      : FileView(static_cast<char*>(const_cast<void*>(view.Get())) + skip, size),
        mapping_(std::move(mapping)),
        view_(std::move(view)) {}

 private:
  KernelHandle mapping_;
  MappedView view_;  // last: unmapped before the mapping is closed
};

// Maps [offset, offset + size) of the file from the allocation unit it
// starts in; `mappingSize` 0 maps the file as long as it is.
std::unique_ptr<FileView> MapFile(HANDLE file, std::uint64_t offset, std::size_t size, std::uint64_t mappingSize,
                                  bool writable) {
  SYSTEM_INFO info{};
  GetSystemInfo(&info);
  const std::uint64_t start = offset - offset % info.dwAllocationGranularity;
  const auto skip = static_cast<std::size_t>(offset - start);
  if (size == 0 || size > SIZE_MAX - skip) return nullptr;
  KernelHandle mapping(CreateFileMappingW(file, nullptr, writable ? PAGE_READWRITE : PAGE_READONLY,
                                          static_cast<DWORD>(mappingSize >> 32), static_cast<DWORD>(mappingSize),
                                          nullptr));
  if (!mapping) return nullptr;
  MappedView view(MapViewOfFile(mapping.Get(), writable ? FILE_MAP_WRITE : FILE_MAP_READ,
                                static_cast<DWORD>(start >> 32), static_cast<DWORD>(start), skip + size));
  if (!view) return nullptr;
  return std::make_unique<Win32View>(std::move(mapping), std::move(view), skip, size);
}

class Win32File final : public File {
 public:
  Win32File(FileHandle h, AnsiText path) : h_(std::move(h)), path_(std::move(path)) {}

  std::int64_t Read(void* into, std::size_t size) override {
    DWORD got = 0;
    const DWORD want = size > 0x40000000u ? 0x40000000u : static_cast<DWORD>(size);
    if (!ReadFile(h_.Get(), into, want, &got, nullptr)) return -1;
    return got;
  }

  FileStatus Write(const void* from, std::size_t size) override {
    const char* p = static_cast<const char*>(from);
    while (size > 0) {
      // Through a small block that stays in the cache: under Wine the system
      // copies out of a large buffer or a mapped view of the installer
      // several times slower than out of a block just written (seen: 0.38 s
      // against 0.08 s for 294 MB), more than the extra copy costs.
      const DWORD chunk = size > kBounceSize ? kBounceSize : static_cast<DWORD>(size);
      if (!bounce_) bounce_ = std::make_unique_for_overwrite<char[]>(kBounceSize);
      std::memcpy(bounce_.get(), p, chunk);
      DWORD put = 0;
      if (!WriteFile(h_.Get(), bounce_.get(), chunk, &put, nullptr)) return Failure(FileStep::kWrite, path_);
      if (put == 0) return FileStatus::Failed(FileStep::kWrite, ERROR_DISK_FULL, path_);
      p += put;
      size -= put;
    }
    return FileStatus::Ok();
  }

  bool Seek(std::int64_t offset, SeekFrom from) override {
    LARGE_INTEGER distance;
    distance.QuadPart = offset;
    const DWORD method = from == SeekFrom::kBegin ? FILE_BEGIN : from == SeekFrom::kCurrent ? FILE_CURRENT : FILE_END;
    return SetFilePointerEx(h_.Get(), distance, nullptr, method) != FALSE;
  }

  std::int64_t Tell() override {
    LARGE_INTEGER zero{};
    LARGE_INTEGER at{};
    if (!SetFilePointerEx(h_.Get(), zero, &at, FILE_CURRENT)) return -1;
    return at.QuadPart;
  }

  bool IsDiskFile() override { return GetFileType(h_.Get()) == FILE_TYPE_DISK; }

  bool SetTimes(const FileTime& creation, const FileTime& access, const FileTime& write) override {
    // A time of 0 is "no time": pass no pointer, so the file keeps its own.
    const FILETIME c = ToFiletime(creation), a = ToFiletime(access), w = ToFiletime(write);
    return SetFileTime(h_.Get(), creation.ticks ? &c : nullptr, access.ticks ? &a : nullptr,
                       write.ticks ? &w : nullptr) != FALSE;
  }

  bool SetAttributes(std::uint32_t attributes) override {
    // Times of 0 leave the file's own times alone.
    FILE_BASIC_INFO info{};
    info.FileAttributes = attributes;
    return SetFileInformationByHandle(h_.Get(), FileBasicInfo, &info, sizeof info) != FALSE;
  }

  FileStatus Close() override { return OkOr(h_.Close(), FileStep::kClose, path_); }

  std::unique_ptr<FileView> MapForReading(std::uint64_t offset, std::size_t size) override {
    LARGE_INTEGER length{};
    if (!GetFileSizeEx(h_.Get(), &length) || offset > static_cast<std::uint64_t>(length.QuadPart) ||
        size > static_cast<std::uint64_t>(length.QuadPart) - offset) {
      return nullptr;
    }
    return MapFile(h_.Get(), offset, size, 0, false);
  }

  std::unique_ptr<FileView> MapForWriting(std::size_t size) override {
    // The mapping makes the file that long, taking its disk space first.
    std::unique_ptr<FileView> view = MapFile(h_.Get(), 0, size, size, true);
    if (!view && !Truncate(0)) return nullptr;
    return view;
  }

  FileStatus Truncate(std::uint64_t length) override {
    LARGE_INTEGER at;
    at.QuadPart = static_cast<LONGLONG>(length);
    return OkOr(SetFilePointerEx(h_.Get(), at, nullptr, FILE_BEGIN) && SetEndOfFile(h_.Get()), FileStep::kWrite,
                path_);
  }

 private:
  static constexpr DWORD kBounceSize = 64 * 1024;

  FileHandle h_;
  AnsiText path_;
  std::unique_ptr<char[]> bounce_;
};

DWORD LinkCount(const std::wstring& path) {
  const FileHandle h(CreateFileW(path.c_str(), FILE_READ_ATTRIBUTES, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                                 nullptr, OPEN_EXISTING, FILE_FLAG_OPEN_REPARSE_POINT, nullptr));
  BY_HANDLE_FILE_INFORMATION info;
  if (!h || !GetFileInformationByHandle(h.Get(), &info)) return 1;
  return info.nNumberOfLinks;
}

class Win32FileSystem final : public FileSystem {
 public:
  bool Exists(const AnsiText& path) override {
    WIN32_FIND_DATAW data;
    const FindHandle found(FindFirstFileW(Wide(path).c_str(), &data));
    return static_cast<bool>(found);
  }

  bool Accessible(const AnsiText& path) override {
    return !path.empty() && GetFileAttributesW(Wide(path).c_str()) != INVALID_FILE_ATTRIBUTES;
  }

  FileStatus CreateFolder(const AnsiText& path) override {
    if (path.empty()) return FileStatus::Failed(FileStep::kCreateFolder, ERROR_PATH_NOT_FOUND, path);
    return OkOr(CreateDirectoryW(Wide(path).c_str(), nullptr) != FALSE, FileStep::kCreateFolder, path);
  }

  FileStatus SetAttributes(const AnsiText& path, std::uint32_t attributes) override {
    if (path.empty()) return FileStatus::Failed(FileStep::kSetAttributes, ERROR_PATH_NOT_FOUND, path);
    return OkOr(SetFileAttributesW(Wide(path).c_str(), attributes) != FALSE, FileStep::kSetAttributes, path);
  }

  OpenedFile OpenRead(const AnsiText& path) override {
    if (path.empty()) return {nullptr, FileStatus::Failed(FileStep::kOpen, ERROR_PATH_NOT_FOUND, path)};
    // Nobody may write the archive while it is read, but it may be deleted:
    // the packer reads a temporary copy that an interrupt removes while it
    // is open (the reader keeps its bytes until it closes).
    FileHandle h(CreateFileW(Wide(path).c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_DELETE, nullptr,
                             OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
    if (!h) return {nullptr, Failure(FileStep::kOpen, path)};
    return {std::make_unique<Win32File>(std::move(h), path), FileStatus::Ok()};
  }

  OpenedFile Create(const AnsiText& path, std::uint32_t attributes) override {
    return CreateWith(path, attributes, GENERIC_WRITE);
  }

  // A mapping of a file needs it open for reading too.
  OpenedFile CreateForMapping(const AnsiText& path, std::uint32_t attributes) override {
    return CreateWith(path, attributes, GENERIC_READ | GENERIC_WRITE);
  }

  OpenedFile CreateWith(const AnsiText& path, std::uint32_t attributes, DWORD access) {
    if (path.empty()) return {nullptr, FileStatus::Failed(FileStep::kCreate, ERROR_PATH_NOT_FOUND, path)};
    const std::wstring wide = Wide(path);
    const DWORD existing = GetFileAttributesW(wide.c_str());
    if (existing != INVALID_FILE_ATTRIBUTES && !(existing & FILE_ATTRIBUTE_DIRECTORY)) {
      // CREATE_ALWAYS would follow a symbolic link to wherever it points.
      if (existing & FILE_ATTRIBUTE_REPARSE_POINT)
        return {nullptr, FileStatus::Failed(FileStep::kCreate, ERROR_CANT_ACCESS_FILE, path)};
      // A file with other names (hard links) would be overwritten under
      // all of them: give this name a new file instead.
      if (LinkCount(wide) > 1 && !DeleteFileW(wide.c_str())) return {nullptr, Failure(FileStep::kCreate, path)};
    }
    FileHandle h(CreateFileW(wide.c_str(), access, 0, nullptr, CREATE_ALWAYS, attributes, nullptr));
    if (!h) return {nullptr, Failure(FileStep::kCreate, path)};
    return {std::make_unique<Win32File>(std::move(h), path), FileStatus::Ok()};
  }

  FileStatus RemoveFile(const AnsiText& path) override {
    if (path.empty()) return FileStatus::Failed(FileStep::kRemove, ERROR_FILE_NOT_FOUND, path);
    return OkOr(DeleteFileW(Wide(path).c_str()) != FALSE, FileStep::kRemove, path);
  }

  bool IsLink(const AnsiText& path) override {
    if (path.empty()) return false;
    std::wstring wide = Wide(path);
    while (wide.size() > 3 && (wide.back() == L'\\' || wide.back() == L'/')) wide.pop_back();
    const DWORD a = GetFileAttributesW(wide.c_str());
    return a != INVALID_FILE_ATTRIBUTES && (a & FILE_ATTRIBUTE_REPARSE_POINT);
  }

  AnsiText CurrentFolder() override {
    wchar_t buf[MAX_PATH];
    const DWORD n = GetCurrentDirectoryW(MAX_PATH, buf);
    if (n == 0 || n >= MAX_PATH) return {};
    return text::win32::WideToCp936(std::wstring_view(buf, n));
  }
};

}  // namespace

FileSystem& RealFileSystem() {
  static Win32FileSystem fs;
  return fs;
}

}  // namespace sfx::host
