// Reads an installer's file properties and requested execution level as
// Windows itself does, for the end-to-end tests:
//   file_properties_probe version FILE   one "Key=Value" line (UTF-8) per string of
//                                        the version resource, and the fixed versions
//   file_properties_probe elevation EXE  starts EXE and prints the elevation of the
//                                        token Windows gave it (full, limited, default),
//                                        or "refused ERROR" when it could not start it
#include <windows.h>

#include <string>
#include <vector>

#include "driver_helpers.h"
#include "host/win32/scoped_handles.h"

namespace {

using sfx::e2e::PrintUtf8;
using Handle = sfx::host::win32::ScopedHandle<sfx::host::win32::KernelHandleTraits>;

std::wstring Number(DWORD ms, DWORD ls) {
  return std::to_wstring(HIWORD(ms)) + L"." + std::to_wstring(LOWORD(ms)) + L"." + std::to_wstring(HIWORD(ls)) +
         L"." + std::to_wstring(LOWORD(ls));
}

int Version(const wchar_t* file) {
  DWORD ignored = 0;
  const DWORD size = GetFileVersionInfoSizeW(file, &ignored);
  if (size == 0) {
    PrintUtf8(L"none");
    return 0;
  }
  std::vector<unsigned char> block(size);
  if (!GetFileVersionInfoW(file, 0, size, block.data())) return 2;
  VS_FIXEDFILEINFO* fixed = nullptr;
  UINT length = 0;
  if (VerQueryValueW(block.data(), L"\\", reinterpret_cast<void**>(&fixed), &length) && fixed != nullptr) {
    PrintUtf8(L"FileVersionNumber=" + Number(fixed->dwFileVersionMS, fixed->dwFileVersionLS));
    PrintUtf8(L"ProductVersionNumber=" + Number(fixed->dwProductVersionMS, fixed->dwProductVersionLS));
  }
  WORD* translation = nullptr;
  if (!VerQueryValueW(block.data(), L"\\VarFileInfo\\Translation", reinterpret_cast<void**>(&translation), &length) ||
      length < 4)
    return 2;
  wchar_t table[16];
  wsprintfW(table, L"%04X%04X", translation[0], translation[1]);
  for (const wchar_t* key : {L"CompanyName", L"FileDescription", L"FileVersion", L"LegalCopyright", L"ProductName",
                             L"ProductVersion"}) {
    wchar_t* value = nullptr;
    const std::wstring path = std::wstring(L"\\StringFileInfo\\") + table + L"\\" + key;
    if (VerQueryValueW(block.data(), path.c_str(), reinterpret_cast<void**>(&value), &length) && value != nullptr)
      PrintUtf8(std::wstring(key) + L"=" + value);
  }
  return 0;
}

int Elevation(const wchar_t* exe) {
  std::wstring command = L"\"" + std::wstring(exe) + L"\"";
  STARTUPINFOW startup{};
  startup.cb = sizeof startup;
  PROCESS_INFORMATION started{};
  if (!CreateProcessW(exe, command.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup, &started)) {
    PrintUtf8(L"refused " + std::to_wstring(GetLastError()));
    return 0;
  }
  Handle process(started.hProcess), thread(started.hThread);
  Handle token;
  TOKEN_ELEVATION_TYPE type = TokenElevationTypeDefault;
  DWORD size = 0;
  const bool read = OpenProcessToken(process.Get(), TOKEN_QUERY, token.Receive()) &&
                    GetTokenInformation(token.Get(), TokenElevationType, &type, sizeof type, &size);
  TerminateProcess(process.Get(), 0);
  WaitForSingleObject(process.Get(), 30000);
  if (!read) return 2;
  PrintUtf8(type == TokenElevationTypeFull ? L"full" : type == TokenElevationTypeLimited ? L"limited" : L"default");
  return 0;
}

}  // namespace

int wmain(int argc, wchar_t** argv) {
  if (argc == 3 && std::wstring(argv[1]) == L"version") return Version(argv[2]);
  if (argc == 3 && std::wstring(argv[1]) == L"elevation") return Elevation(argv[2]);
  return 2;
}
