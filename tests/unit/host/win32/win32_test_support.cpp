/*
 * Gives the host tests temporary folders, child processes, file reads and text conversion over the
 * Win32 API. TempFolder creates its folder in the constructor and clears it through RemoveTree in
 * the destructor, so the folder lives as long as the object. WaitForFileContents polls
 * ReadFileBytes, which returns "" for a missing file as well as for an empty one. A failed open or
 * start comes back as an empty value for the test to judge.
 */
#include "win32_test_support.h"

#include <shellapi.h>

#include <vector>

namespace sfx::host::test {
namespace {

void RemoveTree(const std::wstring& folder) {
  WIN32_FIND_DATAW found;
  HANDLE find = FindFirstFileW((folder + L"\\*").c_str(), &found);
  if (find != INVALID_HANDLE_VALUE) {
    do {
      const std::wstring name = found.cFileName;
      // Entering "." would list this same folder without end, and ".." would delete its
      // neighbours.
      if (name == L"." || name == L"..") continue;
      const std::wstring path = folder + L"\\" + name;
      if (found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) {
        RemoveTree(path);
      } else {
        // DeleteFileW refuses a read-only file, so the attribute is cleared first.
        SetFileAttributesW(path.c_str(), FILE_ATTRIBUTE_NORMAL);
        DeleteFileW(path.c_str());
      }
    } while (FindNextFileW(find, &found));
    // The open search keeps the folder in use, so it is closed before RemoveDirectoryW.
    FindClose(find);
  }
  RemoveDirectoryW(folder.c_str());
}

}  // namespace

TempFolder::TempFolder(const std::wstring& prefix) {
  wchar_t temp[MAX_PATH] = {};
  GetTempPathW(MAX_PATH, temp);
  // Shared by all TempFolder objects of the process; a name already taken makes CreateDirectoryW
  // fail, and the loop tries the next number.
  static unsigned counter = 0;
  for (;;) {
    path_ = std::wstring(temp) + prefix + std::to_wstring(GetCurrentProcessId()) + L"-" + std::to_wstring(++counter);
    if (CreateDirectoryW(path_.c_str(), nullptr)) break;
  }
}

TempFolder::~TempFolder() { RemoveTree(path_); }

std::wstring OwnFolder() {
  wchar_t self[MAX_PATH] = {};
  GetModuleFileNameW(nullptr, self, MAX_PATH);
  std::wstring path = self;
  return path.substr(0, path.rfind(L'\\'));
}

std::wstring HelperPath(const std::wstring& fileName) { return OwnFolder() + L"\\" + fileName; }

win32::KernelHandle Start(const std::wstring& commandLine) {
  // CreateProcessW may write into its command line, hence the copy.
  std::wstring line = commandLine;
  STARTUPINFOW startup{};
  startup.cb = sizeof startup;
  PROCESS_INFORMATION started{};
  if (!CreateProcessW(nullptr, line.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup, &started)) {
    return {};
  }
  CloseHandle(started.hThread);
  return win32::KernelHandle(started.hProcess);
}

void Kill(const win32::KernelHandle& process) {
  if (process && WaitForSingleObject(process.Get(), 0) == WAIT_TIMEOUT) {
    TerminateProcess(process.Get(), 99);
    // TerminateProcess returns before the process is gone, so this waits up to five seconds for
    // its end.
    WaitForSingleObject(process.Get(), 5000);
  }
}

std::string ReadFileBytes(const std::wstring& path) {
  win32::FileHandle file(CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                                     OPEN_EXISTING, 0, nullptr));
  if (!file) return {};
  std::string bytes;
  char buffer[4096];
  DWORD got = 0;
  while (ReadFile(file.Get(), buffer, sizeof buffer, &got, nullptr) && got > 0) bytes.append(buffer, got);
  return bytes;
}

std::string WaitForFileContents(const std::wstring& path, DWORD ms) {
  const DWORD start = GetTickCount();
  for (;;) {
    std::string bytes = ReadFileBytes(path);
    // Unsigned subtraction survives the wrap of the tick count: from 0xFFFFFFF0 to 0x10 is 32 ms.
    if (!bytes.empty() || GetTickCount() - start > ms) return bytes;
    Sleep(50);
  }
}

std::wstring FromUtf8(const std::string& utf8) {
  const int n = MultiByteToWideChar(CP_UTF8, 0, utf8.data(), static_cast<int>(utf8.size()), nullptr, 0);
  std::wstring wide(static_cast<std::size_t>(n), L'\0');
  MultiByteToWideChar(CP_UTF8, 0, utf8.data(), static_cast<int>(utf8.size()), wide.data(), n);
  return wide;
}

std::string ToUtf8(const std::wstring& wide) {
  const int n = WideCharToMultiByte(CP_UTF8, 0, wide.data(), static_cast<int>(wide.size()), nullptr, 0, nullptr, nullptr);
  std::string utf8(static_cast<std::size_t>(n), '\0');
  WideCharToMultiByte(CP_UTF8, 0, wide.data(), static_cast<int>(wide.size()), utf8.data(), n, nullptr, nullptr);
  return utf8;
}

}  // namespace sfx::host::test
