// Started by the tests: writes "<its own file name>|<current directory>" in
// UTF-8 to the file named by its last argument (without arguments, to
// cwd_report.txt beside itself), so a test sees which program started and
// where.
#include <windows.h>
#include <shellapi.h>

#include <string>

int WINAPI wWinMain(HINSTANCE, HINSTANCE, PWSTR, int) {
  int argc = 0;
  wchar_t** argv = CommandLineToArgvW(GetCommandLineW(), &argc);
  wchar_t self[MAX_PATH] = {}, cwd[MAX_PATH] = {};
  GetModuleFileNameW(nullptr, self, MAX_PATH);
  std::wstring target = argc >= 2 ? std::wstring(argv[argc - 1]) : std::wstring(self);
  if (argc < 2) target = target.substr(0, target.rfind(L'\\')) + L"\\cwd_report.txt";
  GetCurrentDirectoryW(MAX_PATH, cwd);
  const wchar_t* name = wcsrchr(self, L'\\') ? wcsrchr(self, L'\\') + 1 : self;
  const std::wstring line = std::wstring(name) + L"|" + cwd;
  char utf8[4 * MAX_PATH] = {};
  const int n = WideCharToMultiByte(CP_UTF8, 0, line.c_str(), -1, utf8, sizeof utf8, nullptr, nullptr);
  HANDLE out = CreateFileW(target.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
  if (out == INVALID_HANDLE_VALUE) return 3;
  DWORD written = 0;
  WriteFile(out, utf8, n > 0 ? n - 1 : 0, &written, nullptr);
  CloseHandle(out);
  return 0;
}
