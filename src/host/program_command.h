#pragma once
// The command line that starts the installed program by its full path.
#include <functional>

#include "text/ansi_text.h"

namespace sfx::host {

// Whether a path names an existing file (not a folder).
using IsFileCheck = std::function<bool(const AnsiText& path)>;

// A command line cut into the program and its arguments, as the installer
// starts it: the program is the whole line when it names a file (".exe"
// implied as the system implies it), else the longest part before a blank
// that names a ".exe" file, what follows (from the blank on) being its
// arguments. `found` is false when no part qualifies, and nothing would
// start; the program is then what a reader takes for it, the first part
// before a blank that ends in ".exe" (else the whole line), to name it.
struct ProgramCommand {
  AnsiText program;
  AnsiText arguments;
  bool found = false;
};
ProgramCommand SplitProgramCommand(const AnsiText& commandLine, const IsFileCheck& isFile);

// A command line whose program path is quoted, so that a path with blanks
// ("C:\Program Files\App\app.exe") can never start another program that
// happens to be named after its first words ("C:\Program.exe"). The
// program is cut off as SplitProgramCommand cuts it; when no part
// qualifies the whole line is quoted, so nothing starts. A line that
// already starts with a quote is left as it is.
AnsiText QuotedProgramCommand(const AnsiText& commandLine, const IsFileCheck& isFile);

}  // namespace sfx::host
