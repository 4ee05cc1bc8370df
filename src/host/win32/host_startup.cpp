#include "host/win32/host_startup.h"

#include <windows.h>
#include <ole2.h>

#include "host/exit_routines.h"
#include "host/win32/own_executable_path.h"
#include "text/win32/wide_text.h"

namespace sfx::host::win32 {
namespace {

AnsiText& KeptExecutableName() {
  static AnsiText name;
  return name;
}

// Installers are started from download folders, where a planted DLL named
// like a system one would otherwise be loaded from the current folder or
// the executable's folder. From here on every DLL loaded on demand comes
// from the system folder only. Looked up at run time: Windows 7 without
// its loader update lacks the call, and still gets the current folder
// removed from the search.
void RestrictDllSearchToSystemFolder() {
  using SetDefaultDllDirectoriesFn = BOOL(WINAPI*)(DWORD);
  HMODULE kernel = GetModuleHandleW(L"kernel32.dll");
  auto setDefault = kernel ? reinterpret_cast<SetDefaultDllDirectoriesFn>(
                                 reinterpret_cast<void*>(GetProcAddress(kernel, "SetDefaultDllDirectories")))
                           : nullptr;
  if (setDefault) setDefault(LOAD_LIBRARY_SEARCH_SYSTEM32);
  SetDllDirectoryW(L"");
}

}  // namespace

void HostStartup() {
  RestrictDllSearchToSystemFolder();
  OleInitialize(nullptr);

  // Long paths are taken whole. The split is made in UTF-16, where a
  // backslash is always a character of its own (in code page 936 bytes the
  // second byte of a two-byte character may be 0x5C), and the folder is set
  // from the UTF-16 text, so a name outside code page 936 still works.
  const std::wstring path = OwnExecutablePath();
  if (path.empty()) return;
  const std::size_t slash = path.rfind(L'\\');
  if (slash == std::wstring::npos) {
    KeptExecutableName() = text::win32::WideToCp936(path);
    return;
  }
  KeptExecutableName() = text::win32::WideToCp936(path.substr(slash + 1));
  std::wstring folder = path.substr(0, slash);
  // "C:" alone would mean the drive's current folder, not its root.
  if (folder.size() == 2 && folder[1] == L':') folder += L'\\';
  SetCurrentDirectoryW(folder.c_str());
}

const AnsiText& ExecutableFileName() { return KeptExecutableName(); }

void EndProgram(std::uint32_t code) {
  RunExitRoutines();
  OleUninitialize();
  ExitProcess(code);
}

}  // namespace sfx::host::win32
