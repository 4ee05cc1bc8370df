#pragma once
// The execution level an installer asks Windows for. The stub's manifest
// asks for none; it holds a marked comment of fixed length that the packer
// replaces, byte for byte, by the element asking for a level, padded with
// blanks, so the manifest keeps its length and nothing else moves.
#include <optional>
#include <string>
#include <string_view>

#include "text/byte_buffer.h"

namespace sfx::packer {

inline constexpr std::string_view kExecutionLevelSlotMarker = "<!--sfxkit privileges slot";

// The element that asks for `level` (asInvoker, highestAvailable,
// requireAdministrator).
std::string ExecutionLevelElement(std::string_view level);

// Writes the element for `level` over the one slot of `stub`. False, with
// the reason, when the stub has no slot, more than one, or one too short.
bool FillExecutionLevel(ByteBuffer& stub, std::string_view level, std::string* error);

// The level the stub's manifest asks for: empty when it asks for none;
// nullopt when the stub has no manifest.
std::optional<std::string> ExecutionLevelOf(ByteView stub);

}  // namespace sfx::packer
