#pragma once
// How a Windows-style code page 936 path lands on a Linux file system.
#include <string>

#include "text/ansi_text.h"

namespace sfx::host::posix {

// Every backslash that starts a character becomes "/" (a backslash that is
// the second byte of a two-byte character stays part of it), and the name is
// converted to UTF-8 so that Chinese names are readable on Linux. Bytes that
// are not valid code page 936 are kept as they are.
std::string ToPosixPath(const AnsiText& path);

// The reverse, for paths that come from the system (the current folder):
// UTF-8 to code page 936, the bytes kept as they are when that fails.
AnsiText FromPosixPath(const std::string& path);

}  // namespace sfx::host::posix
