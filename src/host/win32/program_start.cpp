#include <windows.h>

#include "host/program_command.h"
#include "host/win32/process_launch.h"
#include "host/win32/win32_shell.h"
#include "text/win32/wide_text.h"

namespace sfx::host::win32 {
namespace {

bool IsFile(const AnsiText& path) {
  const DWORD attributes = GetFileAttributesW(text::win32::Cp936ToWide(path).c_str());
  return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) == 0;
}

}  // namespace

int StartProgram(const AnsiText& commandLine) {
  // Started by its full path in quotes: left unquoted, a path with blanks
  // would let the system try "C:\Program.exe" and the like first.
  const KernelHandle process =
      LaunchProcess(text::win32::Cp936ToWide(QuotedProgramCommand(commandLine, IsFile)), SW_SHOWNORMAL);
  if (!process) return 0;
  WaitForInputIdle(process.Get(), 1000);
  return 1;
}

}  // namespace sfx::host::win32
