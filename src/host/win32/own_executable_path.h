#pragma once
// The running executable's own path, for the installer and for the small
// programs that ship beside it.
#include <string>

namespace sfx::host::win32 {

// The full path, empty if the system gives none.
std::wstring OwnExecutablePath();

}  // namespace sfx::host::win32
