// A stand-in for an installed program in the end-to-end tests: it writes
// the command line it was started with (UTF-8) to started.txt beside its
// own executable, so a test can tell what the installer started and how.
// With the argument "stay" it then waits until it is ended from outside;
// with "hold FILE" it first opens FILE sharing nothing, and keeps it open
// until it is ended (another program's file in use).
#include <windows.h>

#include <string>

int wmain(int argc, wchar_t** argv) {
  const bool hold = argc > 2 && std::wstring(argv[1]) == L"hold";
  if (hold && CreateFileW(argv[2], GENERIC_READ | GENERIC_WRITE, 0, nullptr, OPEN_ALWAYS, FILE_ATTRIBUTE_NORMAL,
                          nullptr) == INVALID_HANDLE_VALUE) {
    return 1;
  }
  wchar_t self[MAX_PATH] = {};
  const DWORD n = GetModuleFileNameW(nullptr, self, MAX_PATH);
  std::wstring path(self, n);
  path = path.substr(0, path.find_last_of(L'\\') + 1) + L"started.txt";
  const std::wstring line = GetCommandLineW();
  std::string out(line.size() * 4 + 1, '\0');
  const int bytes = WideCharToMultiByte(CP_UTF8, 0, line.c_str(), static_cast<int>(line.size()), out.data(),
                                        static_cast<int>(out.size()), nullptr, nullptr);
  out.resize(bytes > 0 ? static_cast<std::size_t>(bytes) : 0);
  HANDLE file = CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (file != INVALID_HANDLE_VALUE) {
    DWORD written = 0;
    WriteFile(file, out.data(), static_cast<DWORD>(out.size()), &written, nullptr);
    CloseHandle(file);
  }
  if (hold || (argc > 1 && std::wstring(argv[1]) == L"stay")) Sleep(INFINITE);
  return 0;
}
