#pragma once
#include <optional>
#include <variant>

#include "package/image_source.h"
#include "package/package_settings.h"

namespace sfx::package {

// A refused package: what the message box says, and its title.
struct LoadError {
  AnsiText message;
  AnsiText title;
};

// What one pass over a block finds: the stored integrity text, the one
// computed over the install data, and where the install data lies.
struct PackageCheck {
  AnsiText stored;
  AnsiText computed;
  ImageRange installData;
  // False when part of the block could not be read.
  bool readable = true;
};

// Hashes the install data in the same single pass that finds the tags.
// With `settings`, also reads every field (whatever the integrity text
// says), for tools that show a package the installer would refuse.
PackageCheck CheckPackage(ImageSource& image, ImageRange block, std::optional<PackageSettings>* settings = nullptr);

// Checks the integrity text first, then the archive, then reads every
// field. `exeName` (without folder) starts every refusal message. The
// block is read window by window from `image`; the archive of the result is
// a stretch of `image`. A block that cannot be read is refused as damaged.
std::variant<PackageSettings, LoadError> LoadPackage(ImageSource& image, ImageRange block, const AnsiText& exeName);

// The same over a block in memory; ranges count from the block's start.
std::variant<PackageSettings, LoadError> LoadPackage(ByteView block, const AnsiText& exeName);

}  // namespace sfx::package
