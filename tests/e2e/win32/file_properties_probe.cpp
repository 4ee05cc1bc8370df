// Reads an installer's file properties and requested execution level as
// Windows itself does, for the end-to-end tests:
//   file_properties_probe version FILE   one "Key=Value" line (UTF-8) per string of
//                                        the version resource, and the fixed versions
//   file_properties_probe runlevel EXE   the execution level its manifest asks for, as
//                                        the system reads it: asInvoker, highestAvailable,
//                                        requireAdministrator, or unspecified
#include <windows.h>

#include <memory>
#include <string>
#include <vector>

#include "driver_helpers.h"

namespace {

using sfx::e2e::PrintUtf8;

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

// The level the executable's manifest asks for, as the system's own
// side-by-side reader takes it from the manifest resource.
int RunLevel(const wchar_t* exe) {
  ACTCTXW request{};
  request.cbSize = sizeof request;
  request.dwFlags = ACTCTX_FLAG_RESOURCE_NAME_VALID;
  request.lpSource = exe;
  request.lpResourceName = CREATEPROCESS_MANIFEST_RESOURCE_ID;
  std::unique_ptr<void, decltype(&ReleaseActCtx)> context(CreateActCtxW(&request), &ReleaseActCtx);
  if (context.get() == INVALID_HANDLE_VALUE) {
    context.release();
    PrintUtf8(L"no manifest " + std::to_wstring(GetLastError()));
    return 2;
  }
  ACTIVATION_CONTEXT_RUN_LEVEL_INFORMATION level{};
  SIZE_T size = 0;
  if (!QueryActCtxW(0, context.get(), nullptr, RunlevelInformationInActivationContext, &level, sizeof level, &size))
    return 2;
  PrintUtf8(level.RunLevel == ACTCTX_RUN_LEVEL_AS_INVOKER             ? L"asInvoker"
            : level.RunLevel == ACTCTX_RUN_LEVEL_HIGHEST_AVAILABLE    ? L"highestAvailable"
            : level.RunLevel == ACTCTX_RUN_LEVEL_REQUIRE_ADMIN        ? L"requireAdministrator"
                                                                      : L"unspecified");
  return 0;
}

}  // namespace

int wmain(int argc, wchar_t** argv) {
  if (argc == 3 && std::wstring(argv[1]) == L"version") return Version(argv[2]);
  if (argc == 3 && std::wstring(argv[1]) == L"runlevel") return RunLevel(argv[2]);
  return 2;
}
