#pragma once
#include <variant>

#include "app/package_settings.h"

namespace sfx {

// A refused package: what the message box says, and its title.
struct LoadError {
  AnsiText message;
  AnsiText title;
};

// Checks the integrity text first, then the archive, then reads every
// field. `exeName` (without folder) starts every refusal message.
std::variant<PackageSettings, LoadError> LoadPackage(ByteView block, const AnsiText& exeName);

}  // namespace sfx
