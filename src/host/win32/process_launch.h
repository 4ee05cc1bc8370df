#pragma once
// Creating a process from a finished command line, shown as asked, with the
// installer's environment and current folder, inheriting no handles.
#include <windows.h>

#include <string>

#include "host/win32/scoped_handles.h"

namespace sfx::host::win32 {

// The new process's handle, or an empty one when it could not be created.
KernelHandle LaunchProcess(std::wstring commandLine, WORD showCommand);

}  // namespace sfx::host::win32
