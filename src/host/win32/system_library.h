#pragma once
// DLLs that are not among Windows' known DLLs, loaded when first needed and
// only from the system folder. Imported statically, such a DLL would be
// looked for in the installer's own folder first, before any of our code
// could narrow the search: a copy left in a download folder would run
// inside the installer.
#include <windows.h>

#include "host/win32/scoped_handles.h"

namespace sfx::host::win32 {

// NAME (a bare file name such as L"usp10.dll") from the system folder, or
// an empty module when it cannot be had there.
LoadedModule LoadSystemLibrary(const wchar_t* name);

// The address of NAME in MODULE as the function type the caller expects;
// null when the module is empty or lacks it.
template <typename Function>
Function SystemFunction(const LoadedModule& module, const char* name) {
  if (!module) return nullptr;
  return reinterpret_cast<Function>(reinterpret_cast<void*>(GetProcAddress(module.Get(), name)));
}

}  // namespace sfx::host::win32
