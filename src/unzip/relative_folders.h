#pragma once
// The folders an entry's file path names, made below the folder that was
// current when the archive was opened, when the path is relative.
#include "host/file_system.h"
#include "text/ansi_text.h"

namespace sfx::unzip {

// When the part of `filePath` before its last "/" or "\\" byte is relative
// and does not climb up, creates each of its levels below `baseFolder`
// (which ends with a backslash), ignoring failures.
void CreateRelativeFolders(host::FileSystem& fs, const AnsiText& baseFolder, const AnsiText& filePath);

}  // namespace sfx::unzip
