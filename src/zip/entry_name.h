#pragma once
// Checks on entry names before they are joined to the target folder. The
// installer and the packer both ask these, so they never disagree about
// which names install.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "text/byte_buffer.h"

namespace sfx::zip {

// The longest name the packer lets an entry have: what a Windows path may
// hold. The packer refuses longer names, whether it zips a folder or is
// given a ZIP; the installer itself takes them as they are.
inline constexpr std::size_t kMaxNameBytes = 259;

// What is wrong with an entry's name, in the order the checks are made.
enum class NameProblem {
  kNone,
  kEmpty,
  kTooLong,             // the packer's rule only
  kClimbsOut,           // EscapesTarget
  kNotCp936,            // the rest are WindowsNameProblem's
  kEuroPairing,
  kForbiddenCharacter,
  kDeviceName,
  kDroppedEnding,
};

// The name the installer works with for a name stored in the central
// directory with general-purpose flags `flags`: its bytes up to the first
// zero byte (the installer takes names as zero-terminated texts), turned
// from UTF-8 into code page 936 when the flags say it is UTF-8. nullopt
// when code page 936 cannot hold it.
std::optional<std::string> InstalledName(ByteView stored, std::uint16_t flags);

// Why the installer refuses to extract an entry of this name: empty (it
// would name the target folder), climbing out of the target, or a name
// Windows cannot create as it is written; kNone when it installs.
NameProblem InstallerNameProblem(std::string_view name);

// The packer's policy: what the installer refuses, and names longer than
// kMaxNameBytes, which the installer would hand to Windows only to fail.
NameProblem PackedNameProblem(std::string_view name);

// The problem as the end of a sentence about an entry: "its name is
// empty", "Windows cannot create it under this name: ...". Empty for kNone.
std::string DescribeNameProblem(NameProblem problem);

// Whether a name could land outside the target folder once joined to it: a
// leading "/" or "\\", a drive prefix ("C:"), or a ".." component (also
// ".. " and "...", which Windows reads as ".." once it drops trailing dots
// and spaces). Backslashes count only at character starts.
bool EscapesTarget(std::string_view name);

// Why Windows could not create a file or folder under this name as it is
// written, or kNone when it can: a byte sequence that is no code page 936
// text (or a euro sign, 0x80, before a separator or a two-byte character), a character Windows forbids in names (control characters and
// < > : " | ? *), a component that is a device name (CON, PRN, AUX, NUL,
// COM1-9, LPT1-9, with or without an extension), or a component ending in
// a dot or a space, which Windows drops, so the file would get another
// name. Separators are "/" and "\\" at character starts; a trailing one (a
// folder entry) is fine.
NameProblem WindowsNameProblem(std::string_view name);

// The short reason for a problem WindowsNameProblem gives ("it has a
// character Windows does not allow in names"); empty for the others.
std::string_view WindowsNameText(NameProblem problem);

// The name as Windows compares names: ASCII letters folded to upper case at
// character starts and "/" made "\\", so two names that land on the same
// file give the same key.
std::string FoldedName(std::string_view name);

// Whether the name ends in "/" or "\\", which names a folder whatever the
// entry's attributes say.
bool NamesFolder(std::string_view name);

}  // namespace sfx::zip
