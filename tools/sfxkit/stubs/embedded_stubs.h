#pragma once
// The stubs the packer carries inside itself, so that one program is all a
// publisher installs.
#include <string>

#include "text/byte_buffer.h"

namespace sfx::packer {

// The stub for "x86" or "x64" built into this packer; empty when this build
// carries none (a packer configured before the stubs were built).
ByteView EmbeddedStub(const std::string& arch);

}  // namespace sfx::packer
