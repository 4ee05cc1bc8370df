/*
 * Answers the packer's questions about files on Windows and does its simple operations on them.
 * Paths come in as UTF-8 and are widened for each system call. LookAt and IdentityOf report a
 * failed lookup as an empty result, MoveIntoPlace as text, and ReadableFileProblem as a Failure
 * taken from OpenRegularFile.
 */
#include "file_access.h"

#include <io.h>
#include <windows.h>

#include "host/win32/own_executable_path.h"
#include "text/win32/wide_text.h"
#include "win32/regular_file.h"
#include "win32/system_message.h"

namespace sfx::packer {
namespace {

// 100-ns intervals from 1601 to 1970.
constexpr std::uint64_t kUnixEpochAsFileTime = 116444736000000000ull;

// Whole seconds since 1970, the fraction dropped: 116444736019999999 ticks give 1.
std::time_t UnixTime(const FILETIME& t) {
  const std::uint64_t ticks = (static_cast<std::uint64_t>(t.dwHighDateTime) << 32) | t.dwLowDateTime;
  // The subtraction below is unsigned, so a time before 1970 would wrap to a huge one; it becomes
  // 0.
  if (ticks < kUnixEpochAsFileTime) return 0;
  return static_cast<std::time_t>((ticks - kUnixEpochAsFileTime) / 10000000ull);
}

}  // namespace

std::FILE* OpenFile(const std::string& path, const char* mode) {
  return _wfopen(text::win32::Utf8ToWide(path).c_str(), text::win32::Utf8ToWide(mode).c_str());
}

bool SeekFile(std::FILE* file, std::uint64_t offset) {
  return _fseeki64(file, static_cast<__int64>(offset), SEEK_SET) == 0;
}

bool RemoveFile(const std::string& path) { return DeleteFileW(text::win32::Utf8ToWide(path).c_str()) != 0; }

// Replaces an existing target. Without MOVEFILE_COPY_ALLOWED a move to another volume fails, so
// both paths must be on one volume.
bool MoveIntoPlace(const std::string& from, const std::string& to, std::string* error) {
  if (MoveFileExW(text::win32::Utf8ToWide(from).c_str(), text::win32::Utf8ToWide(to).c_str(),
                  MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH))
    return true;
  *error = win32::SystemMessage(GetLastError());
  return false;
}

// Describes the entry itself, not what a link points to. The order of the tests matters, since a
// junction carries the directory attribute as well.
std::optional<FileFacts> LookAt(const std::string& path) {
  WIN32_FILE_ATTRIBUTE_DATA data{};
  if (!GetFileAttributesExW(text::win32::Utf8ToWide(path).c_str(), GetFileExInfoStandard, &data)) return std::nullopt;
  FileFacts facts;
  // A symbolic link or a junction: following it could leave the folder or
  // loop, and the installer could not recreate it.
  if (data.dwFileAttributes & FILE_ATTRIBUTE_REPARSE_POINT) {
    facts.kind = FileKind::kLink;
  } else if (data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) {
    facts.kind = FileKind::kFolder;
  } else if (data.dwFileAttributes & FILE_ATTRIBUTE_DEVICE) {
    facts.kind = FileKind::kOther;
  } else {
    facts.kind = FileKind::kFile;
    // A high half of 1 and a low half of 0 make 4294967296 bytes.
    facts.size = (static_cast<std::uint64_t>(data.nFileSizeHigh) << 32) | data.nFileSizeLow;
  }
  facts.modified = UnixTime(data.ftLastWriteTime);
  return facts;
}

// Backup semantics let a folder be opened too. Unlike LookAt, this follows a link and gives the
// identity of its target.
std::optional<FileIdentity> IdentityOf(const std::string& path) {
  // No access asked: only the file's information, whoever holds it open.
  const host::win32::FileHandle file(CreateFileW(text::win32::Utf8ToWide(path).c_str(), 0,
                                                 FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                                                 OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr));
  BY_HANDLE_FILE_INFORMATION info{};
  if (!file || !GetFileInformationByHandle(file.Get(), &info)) return std::nullopt;
  // Volume and index together name a file, so two hard links to it compare equal though their
  // paths differ.
  return FileIdentity{info.dwVolumeSerialNumber,
                      (static_cast<std::uint64_t>(info.nFileIndexHigh) << 32) | info.nFileIndexLow};
}

// Tries the open and drops the handle at once. Sharing only reads makes a file that someone has
// open for writing a problem too.
std::optional<Failure> ReadableFileProblem(const std::string& path) {
  Failure failure;
  if (!win32::OpenRegularFile(path, FILE_SHARE_READ, &failure)) return failure;
  return std::nullopt;
}

std::string SystemErrorText(std::uint32_t code) { return win32::SystemMessage(code); }

bool IsTerminal(std::FILE* stream) {
  const auto handle = reinterpret_cast<HANDLE>(_get_osfhandle(_fileno(stream)));
  DWORD mode = 0;
  // GetConsoleMode succeeds just for a console, so output sent to a pipe or a file gives false.
  return handle != INVALID_HANDLE_VALUE && GetConsoleMode(handle, &mode) != 0;
}

std::string OwnProgramPath() { return text::win32::WideToUtf8(host::win32::OwnExecutablePath()); }

}  // namespace sfx::packer
