#include "host/win32/process_launch.h"

namespace sfx::host::win32 {

KernelHandle LaunchProcess(std::wstring commandLine, WORD showCommand) {
  STARTUPINFOW startup{};
  startup.cb = sizeof startup;
  startup.dwFlags = STARTF_USESHOWWINDOW;
  startup.wShowWindow = showCommand;
  PROCESS_INFORMATION started{};
  // No folder is given: the program inherits the installer's own folder as
  // its current directory.
  if (!CreateProcessW(nullptr, commandLine.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup, &started))
    return {};
  CloseHandle(started.hThread);
  return KernelHandle(started.hProcess);
}

}  // namespace sfx::host::win32
