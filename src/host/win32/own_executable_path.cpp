#include "host/win32/own_executable_path.h"

#include <windows.h>

namespace sfx::host::win32 {

std::wstring OwnExecutablePath() {
  // Installed paths can be longer than MAX_PATH; grow until it fits.
  std::wstring path(MAX_PATH, L'\0');
  for (;;) {
    const DWORD n = GetModuleFileNameW(nullptr, path.data(), static_cast<DWORD>(path.size()));
    if (n == 0) return {};
    if (n < path.size()) {
      path.resize(n);
      return path;
    }
    path.resize(path.size() * 2);
  }
}

}  // namespace sfx::host::win32
