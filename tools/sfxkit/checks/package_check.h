#pragma once
// Refusing packages that the installer would misread.
#include <string>

#include "package/image_source.h"
#include "package/package_settings.h"

namespace sfx::packer {

// Empty when a package of this size fits the block's 32-bit length; else a
// refusal that says by how much it does not.
std::string CheckPackageSize(std::uint64_t packageSize);

// Reads the written installer (or block) back the way the installer does
// and compares every field with what was put in: the texts and pictures by
// their bytes, the archive by where it must lie (the same bytes of
// `archive` were written there). Empty when all agree; else which field
// differs and why (a tag's bytes inside its content, a zero byte in a text).
// With `solid`, `archive` is the solid section and must lie as one.
std::string CheckReadsBack(const package::PackageSettings& wanted, package::ImageSource& archive,
                           package::ImageSource& written, bool solid = false);

// Installs the solid package in the installer or block at `path` without
// writing anything: the installer's own decoder and extraction run over it
// to the end. Empty when it would install whole; else why not.
std::string CheckSolidInstalls(const std::string& path);

}  // namespace sfx::packer
