/*
 * Opens a file for reading and sorts what can go wrong into bad input or an I/O failure. A folder
 * is told apart after the open has failed, a pipe or device after it has succeeded.
 */
#include "win32/regular_file.h"

#include <windows.h>

#include "text/win32/wide_text.h"
#include "win32/system_message.h"

namespace sfx::packer::win32 {

host::win32::FileHandle OpenRegularFile(const std::string& path, unsigned long share, Failure* failure) {
  const std::wstring wide = text::win32::Utf8ToWide(path);
  host::win32::FileHandle file(CreateFileW(wide.c_str(), GENERIC_READ, share, nullptr, OPEN_EXISTING,
                                           FILE_ATTRIBUTE_NORMAL | FILE_FLAG_SEQUENTIAL_SCAN, nullptr));
  if (!file) {
    // Read first, because the attribute lookup may overwrite the last error.
    const DWORD code = GetLastError();
    const DWORD attributes = GetFileAttributesW(wide.c_str());
    // Opening a folder without backup semantics fails, typically as access denied, which would
    // mislead the user.
    if (attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY)) {
      *failure = Failure::BadInput("'" + path + "' is a folder, not a file", path);
      return file;
    }
    *failure = Failure::Io("cannot open '" + path + "'", path, SystemMessage(code));
    // A path that names nothing is the user's to fix, not the machine's.
    if (code == ERROR_FILE_NOT_FOUND || code == ERROR_PATH_NOT_FOUND || code == ERROR_INVALID_NAME ||
        code == ERROR_BAD_NETPATH)
      failure->kind = FailureKind::kBadInput;
    return file;
  }
  if (GetFileType(file.Get()) != FILE_TYPE_DISK) {
    *failure = Failure::BadInput("'" + path + "' is not a regular file", path);
    // The opened handle is closed as `file` goes out of scope.
    return host::win32::FileHandle(INVALID_HANDLE_VALUE);
  }
  return file;
}

}  // namespace sfx::packer::win32
