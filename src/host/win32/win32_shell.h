#pragma once
// The real shell operations, one file per area; Win32Shell (RealShell)
// hands the seam's calls to them.
#include <cstdint>

#include "host/shell.h"

namespace sfx::host::win32 {

int ShowMessageBox(const AnsiText& text, std::uint32_t style, const AnsiText& title);
AnsiText BrowseForFolder(const AnsiText& title);
int OpenWebAddress(const AnsiText& address);
// The fallback of OpenWebAddress on its own: the program registered for
// ".htm" files, given the address as one quoted argument.
int OpenWithRegisteredBrowser(const AnsiText& address);
AnsiText GetDesktopFolder();
int CreateShortcut(const AnsiText& linkPath, const AnsiText& targetPath, const AnsiText& description);
int StartProgram(const AnsiText& commandLine);

}  // namespace sfx::host::win32
