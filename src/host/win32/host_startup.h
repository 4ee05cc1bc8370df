#pragma once
// Start and end of the installer process.
#include <cstdint>
#include <string>

#include "text/ansi_text.h"

namespace sfx::host::win32 {

// First thing at process start: DLLs only from the system folder, OLE on
// this thread, the executable's folder as the current directory and its
// file name kept for ExecutableFileName.
void HostStartup();

// The file name HostStartup kept, without folder.
const AnsiText& ExecutableFileName();

// Exit routines in order, OLE released, then ExitProcess.
[[noreturn]] void EndProgram(std::uint32_t code);

}  // namespace sfx::host::win32
