#pragma once
// Refusing packages that the installer would misread.
#include <string>

#include "app/package_settings.h"

namespace sfx::packer {

// Empty when the name can name a folder and a shortcut; else why not.
std::string CheckSoftwareName(const AnsiText& name);

// Empty when the archive passes the installer's header test; else why not.
std::string CheckArchiveStart(ByteView zip);

// Reads the built package back the way the installer does and compares every
// field with what was put in. Empty when all agree; else which field
// differs and why (a tag's bytes inside its content, a zero byte in a text).
std::string CheckReadsBack(const PackageSettings& wanted, ByteView package);

}  // namespace sfx::packer
