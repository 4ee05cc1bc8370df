#pragma once
// Finding a resource's bytes in a PE image, so the packer can read and fill
// the stub's version resource and manifest where they lie, with no resource
// editor. Every offset is bounds-checked: a --stub file or an installer
// given to `info` may be anything.
#include <cstddef>
#include <optional>

#include "text/byte_buffer.h"

namespace sfx::packer {

inline constexpr unsigned kResourceVersion = 16;
inline constexpr unsigned kResourceManifest = 24;

struct ResourceSpan {
  std::size_t offset;  // in the file
  std::size_t size;
};

// The bytes of resource `type`/`id` (its first language), or nullopt when
// the image has none or is not a well-formed PE image.
std::optional<ResourceSpan> FindResource(ByteView image, unsigned type, unsigned id);

}  // namespace sfx::packer
