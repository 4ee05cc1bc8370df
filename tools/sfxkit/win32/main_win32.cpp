// The packer's entry on Windows. Arguments arrive in UTF-16 and go on as
// UTF-8, the packer's one text inside. While it runs, a console shows
// UTF-8, so Chinese names and texts print right; into a pipe or a file the
// bytes go as they are, with the same plain line ends as on Linux.
#include <fcntl.h>
#include <io.h>
#include <windows.h>

#include <cstdio>

#include "commands.h"
#include "file_access.h"
#include "text/win32/wide_text.h"

// The C runtime would expand `*` and `?` in arguments itself, turning an
// --exclude pattern into the names it happens to match here.
extern "C" {
int _dowildcard = 0;
}

namespace {

UINT g_consoleOutputCodePage = 0;

void RestoreConsole() {
  if (g_consoleOutputCodePage != 0) SetConsoleOutputCP(g_consoleOutputCodePage);
}

// The console outlives the packer: it gets its code page back also when
// Ctrl+C ends the packer.
BOOL WINAPI RestoreConsoleOnInterrupt(DWORD) {
  RestoreConsole();
  return FALSE;
}

}  // namespace

int wmain(int argc, wchar_t** argv) {
  _setmode(_fileno(stdout), _O_BINARY);
  _setmode(_fileno(stderr), _O_BINARY);
  if (sfx::packer::IsTerminal(stdout) || sfx::packer::IsTerminal(stderr)) {
    g_consoleOutputCodePage = GetConsoleOutputCP();
    SetConsoleCtrlHandler(RestoreConsoleOnInterrupt, TRUE);
    SetConsoleOutputCP(CP_UTF8);
  }
  sfx::packer::Args args;
  for (int i = 1; i < argc; ++i) args.push_back(sfx::text::win32::WideToUtf8(argv[i]));
  const int code = sfx::packer::RunCommandLine(args);
  std::fflush(stdout);
  std::fflush(stderr);
  RestoreConsole();
  return code;
}
