#pragma once
// Small helpers for the host tests that run under Wine: a fresh folder per
// test, the helper programs built beside the test program, and waiting for
// what another process writes.
#include <windows.h>

#include <string>

#include "host/win32/scoped_handles.h"

namespace sfx::host::test {

// A new folder under the temporary folder, removed with its contents.
class TempFolder {
 public:
  explicit TempFolder(const std::wstring& prefix = L"sfx host test ");
  ~TempFolder();
  TempFolder(const TempFolder&) = delete;
  TempFolder& operator=(const TempFolder&) = delete;
  const std::wstring& Path() const { return path_; }
  std::wstring operator/(const std::wstring& name) const { return path_ + L"\\" + name; }

 private:
  std::wstring path_;
};

// The folder of the running test program, without a trailing backslash.
std::wstring OwnFolder();
// A helper program built beside the test program, e.g. L"cwd_writer.exe".
std::wstring HelperPath(const std::wstring& fileName);

// Starts a command line; the process handle, or an empty one.
win32::KernelHandle Start(const std::wstring& commandLine);
// Ends a process the test started if it still runs.
void Kill(const win32::KernelHandle& process);

// The file's bytes once it exists and is not empty, or "" after `ms`.
std::string WaitForFileContents(const std::wstring& path, DWORD ms = 10000);
std::string ReadFileBytes(const std::wstring& path);
std::wstring FromUtf8(const std::string& utf8);
std::string ToUtf8(const std::wstring& wide);

}  // namespace sfx::host::test
