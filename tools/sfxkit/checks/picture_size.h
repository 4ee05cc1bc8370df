#pragma once
// The size a picture file claims in its header, read without decoding it:
// what the packer names when a picture is too large for the installer.
#include <cstdint>
#include <optional>

#include "text/byte_buffer.h"

namespace sfx::packer {

struct ClaimedSize {
  std::int64_t width = 0;
  std::int64_t height = 0;
};

// For BMP, PNG, GIF, JPEG and PCX files; nullopt for other formats or a
// header too short or damaged to say.
std::optional<ClaimedSize> ClaimedPictureSize(ByteView bytes);

}  // namespace sfx::packer
