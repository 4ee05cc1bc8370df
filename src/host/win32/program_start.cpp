#include <windows.h>

#include "host/program_command.h"
#include "host/win32/scoped_handles.h"
#include "host/win32/win32_shell.h"
#include "text/win32/wide_text.h"

namespace sfx::host::win32 {
namespace {

bool IsFile(const AnsiText& path) {
  const DWORD attributes = GetFileAttributesW(text::Cp936ToWide(path).c_str());
  return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) == 0;
}

}  // namespace

int StartProgram(const AnsiText& commandLine) {
  // Started by its full path in quotes: left unquoted, a path with blanks
  // would let the system try "C:\Program.exe" and the like first.
  std::wstring line = text::Cp936ToWide(QuotedProgramCommand(commandLine, IsFile));
  STARTUPINFOW startup{};
  startup.cb = sizeof startup;
  startup.dwFlags = STARTF_USESHOWWINDOW;
  startup.wShowWindow = SW_SHOWNORMAL;
  PROCESS_INFORMATION started{};
  // No folder is given: the program inherits the installer's own folder as
  // its current directory.
  if (!CreateProcessW(nullptr, line.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup, &started)) {
    return 0;
  }
  const KernelHandle process(started.hProcess);
  const KernelHandle thread(started.hThread);
  WaitForInputIdle(process.Get(), 1000);
  return 1;
}

}  // namespace sfx::host::win32
