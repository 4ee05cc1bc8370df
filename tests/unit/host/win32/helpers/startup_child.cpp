// Runs the installer's start and end for real, in a process of its own:
// HostStartup, then a report of what it set, then EndProgram.
//   startup_child REPORT DLLNAME
// REPORT receives, in UTF-8, one line each: the executable name, the
// current directory, whether DLLNAME (planted beside the program) could be
// loaded by name, and then the exit routines' marks as they run.
#include <windows.h>
#include <shellapi.h>

#include <string>

#include "host/exit_routines.h"
#include "host/win32/host_startup.h"
#include "text/win32/wide_text.h"

namespace {

std::wstring g_report;

void Append(const std::string& utf8) {
  HANDLE out = CreateFileW(g_report.c_str(), FILE_APPEND_DATA, 0, nullptr, OPEN_ALWAYS, 0, nullptr);
  if (out == INVALID_HANDLE_VALUE) return;
  DWORD written = 0;
  const std::string line = utf8 + "\n";
  WriteFile(out, line.data(), static_cast<DWORD>(line.size()), &written, nullptr);
  CloseHandle(out);
}

std::string Utf8(const std::wstring& wide) {
  char buffer[4 * MAX_PATH] = {};
  WideCharToMultiByte(CP_UTF8, 0, wide.c_str(), -1, buffer, sizeof buffer, nullptr, nullptr);
  return buffer;
}

}  // namespace

int WINAPI wWinMain(HINSTANCE, HINSTANCE, PWSTR, int) {
  sfx::host::win32::HostStartup();
  int argc = 0;
  wchar_t** argv = CommandLineToArgvW(GetCommandLineW(), &argc);
  if (argc < 3) return 2;
  g_report = argv[1];
  Append(Utf8(sfx::text::win32::Cp936ToWide(sfx::host::win32::ExecutableFileName())));
  wchar_t cwd[MAX_PATH] = {};
  GetCurrentDirectoryW(MAX_PATH, cwd);
  Append(Utf8(cwd));
  HMODULE planted = LoadLibraryW(argv[2]);
  Append(planted ? "planted DLL loaded" : "planted DLL refused");
  sfx::host::RegisterExitRoutine([] { Append("first routine"); });
  sfx::host::RegisterExitRoutine([] { Append("second routine"); });
  sfx::host::win32::EndProgram(7);
}
