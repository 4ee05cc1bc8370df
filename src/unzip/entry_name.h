#pragma once
// Checks on entry names before they are joined to the target folder.
#include <string_view>

namespace sfx::unzip {

// Whether a name could land outside the target folder once joined to it: a
// leading "/" or "\\", a drive prefix ("C:"), or a ".." component (also
// ".. " and "...", which Windows reads as ".." once it drops trailing dots
// and spaces). Backslashes count only at character starts.
bool EscapesTarget(std::string_view name);

// Whether the name ends in "/" or "\\", which names a folder whatever the
// entry's attributes say.
bool NamesFolder(std::string_view name);

}  // namespace sfx::unzip
