// A DLL left beside an installer under the name of a system DLL, as a
// download folder may hold one. Loaded into a process, it writes
// "<its own file name>.loaded" beside itself, so a test can tell that the
// loader took it. It exports the one call the stub used to import from the
// script library, so that nothing but the search order keeps it out of a
// stub that imports it; a DLL loaded by name at run time needs no exports
// to be loaded.
#include <windows.h>

#include <string>

extern "C" BOOL WINAPI DllMain(HINSTANCE self, DWORD reason, LPVOID) {
  if (reason != DLL_PROCESS_ATTACH) return TRUE;
  wchar_t path[MAX_PATH] = {};
  const DWORD n = GetModuleFileNameW(self, path, MAX_PATH);
  if (n == 0 || n >= MAX_PATH) return TRUE;
  const std::wstring marker = std::wstring(path, n) + L".loaded";
  HANDLE file = CreateFileW(marker.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (file != INVALID_HANDLE_VALUE) CloseHandle(file);
  return TRUE;
}

// Stand-ins for the script library's calls: each refuses, so a caller that
// reaches one falls back as it would on a system without the library.
extern "C" __declspec(dllexport) HRESULT WINAPI ScriptBreak(const WCHAR*, int, const void*, void*) { return E_NOTIMPL; }
