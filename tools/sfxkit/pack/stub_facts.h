#pragma once
// What an installer's stub says about itself: the processor it runs on and
// the web address its cover opens (kept in the stub, not in the package).
#include "file_properties.h"
#include <optional>
#include <string>

#include "package/image_source.h"
#include "text/ansi_text.h"

namespace sfx::packer {

struct StubFacts {
  std::string arch;                    // "x86", "x64", or empty when not known
  std::optional<AnsiText> coverLink;  // nullopt: the stub has no slot for it
  StubProperties properties;          // file properties and execution level
};

StubFacts ReadStubFacts(ByteView stub);

// The facts of the stub in front of an installer's package at
// `packageOffset` (none for a bare package block).
StubFacts ReadInstallerStubFacts(package::ImageSource& image, std::uint64_t packageOffset);

}  // namespace sfx::packer
