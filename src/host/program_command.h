#pragma once
// The command line that starts the installed program by its full path.
#include <functional>

#include "text/ansi_text.h"

namespace sfx::host {

// Whether a path names an existing file (not a folder).
using IsFileCheck = std::function<bool(const AnsiText& path)>;

// A command line whose program path is quoted, so that a path with blanks
// ("C:\Program Files\App\app.exe") can never start another program that
// happens to be named after its first words ("C:\Program.exe"). The
// program is the whole line when it names a file (".exe" implied as the
// system implies it), else the longest part before a blank that names a
// ".exe" file, what follows staying its arguments. When no part qualifies
// the whole line is quoted, so nothing starts. A line that already starts
// with a quote is left as it is.
AnsiText QuotedProgramCommand(const AnsiText& commandLine, const IsFileCheck& isFile);

}  // namespace sfx::host
