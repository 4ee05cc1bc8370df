#pragma once
// The web address a click on the cover opens travels in the stub's own
// data, not in the package block, so that installers keep the block's
// layout: a fixed slot, a marker followed by room for the address, which
// the packer finds in its copy of the stub and fills before anything is
// written after it. The stub reads the address from the same slot.
#include <array>
#include <cstddef>
#include <optional>
#include <string_view>

#include "text/ansi_text.h"
#include "text/byte_buffer.h"

namespace sfx::package {

// Unique in the stub: the packer refuses a stub where it is missing or
// appears twice.
inline constexpr std::string_view kCoverLinkMarker = "<sfxkit cover link slot>";
// Bytes for the address and its terminating zero.
inline constexpr std::size_t kCoverLinkCapacity = 1024;
inline constexpr std::size_t kCoverLinkSlotSize = kCoverLinkMarker.size() + kCoverLinkCapacity;

using CoverLinkSlot = std::array<char, kCoverLinkSlotSize>;

// The slot as the stub is built with it, holding `address` (cut to the
// capacity, always zero-terminated).
constexpr CoverLinkSlot MakeCoverLinkSlot(std::string_view address) {
  CoverLinkSlot slot{};
  std::size_t at = 0;
  for (const char c : kCoverLinkMarker) slot[at++] = c;
  for (std::size_t i = 0; i < address.size() && i + 1 < kCoverLinkCapacity; ++i) slot[at++] = address[i];
  return slot;
}

// Where the address of the one slot in `executable` starts; nullopt when
// the executable has no slot or more than one.
std::optional<std::size_t> FindCoverLinkAddress(ByteView executable);

// The address held in the slot at `at` (as FindCoverLinkAddress gives it).
AnsiText CoverLinkAt(ByteView executable, std::size_t at);

// Puts `address` into the slot at `at`, the rest of the room zeroed. False
// when the address does not fit.
bool FillCoverLink(ByteBuffer& executable, std::size_t at, std::string_view address);

}  // namespace sfx::package
