#include "host/win32/system_library.h"

#include <string>

namespace sfx::host::win32 {

LoadedModule LoadSystemLibrary(const wchar_t* name) {
  LoadedModule module(LoadLibraryExW(name, nullptr, LOAD_LIBRARY_SEARCH_SYSTEM32));
  if (module || GetLastError() != ERROR_INVALID_PARAMETER) return module;
  // A Windows 7 without its loader update knows no search flags: the full
  // path into the system folder names the same file.
  wchar_t folder[MAX_PATH];
  const UINT length = GetSystemDirectoryW(folder, MAX_PATH);
  if (length == 0 || length >= MAX_PATH) return module;
  const std::wstring path = std::wstring(folder, length) + L'\\' + name;
  module.Reset(LoadLibraryExW(path.c_str(), nullptr, LOAD_WITH_ALTERED_SEARCH_PATH));
  return module;
}

}  // namespace sfx::host::win32
