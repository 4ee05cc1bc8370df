#pragma once
// Checks on entry names before they are joined to the target folder. The
// installer and the packer both ask these, so they never disagree about
// which names install.
#include <cstddef>
#include <string>
#include <string_view>

namespace sfx::unzip {

// The longest name an entry may have: what a Windows path may hold. The
// packer refuses longer names, whether it zips a folder or is given a ZIP.
inline constexpr std::size_t kMaxNameBytes = 259;

// Whether a name could land outside the target folder once joined to it: a
// leading "/" or "\\", a drive prefix ("C:"), or a ".." component (also
// ".. " and "...", which Windows reads as ".." once it drops trailing dots
// and spaces). Backslashes count only at character starts.
bool EscapesTarget(std::string_view name);

// Why Windows could not create a file or folder under this name as it is
// written, or empty when it can: a byte sequence that is no code page 936
// text (or a euro sign, 0x80, before a separator or a two-byte character), a character Windows forbids in names (control characters and
// < > : " | ? *), a component that is a device name (CON, PRN, AUX, NUL,
// COM1-9, LPT1-9, with or without an extension), or a component ending in
// a dot or a space, which Windows drops, so the file would get another
// name. Separators are "/" and "\\" at character starts; a trailing one (a
// folder entry) is fine.
std::string_view WindowsNameProblem(std::string_view name);

// The name as Windows compares names: ASCII letters folded to upper case at
// character starts and "/" made "\\", so two names that land on the same
// file give the same key.
std::string FoldedName(std::string_view name);

// Whether the name ends in "/" or "\\", which names a folder whatever the
// entry's attributes say.
bool NamesFolder(std::string_view name);

}  // namespace sfx::unzip
