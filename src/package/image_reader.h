#pragma once
// Reading stretches of an image that may be larger than one window.
#include <optional>

#include "package/image_source.h"

namespace sfx::package {

// The window size this build maps images with (the SFXKIT_IMAGE_WINDOW build
// setting): small enough that a 32-bit process always finds the address
// space for it, large enough that the system reads ahead well.
std::size_t DefaultImageWindow();

// Hands `range` to `each` (bool(ByteView piece)) in consecutive pieces of at
// most one window, in order. Stops when `each` returns false. False when a
// piece could not be read or `each` stopped.
template <typename Each>
bool ForEachWindow(ImageSource& image, ImageRange range, Each&& each) {
  const std::uint64_t window = image.WindowSize();
  for (std::uint64_t at = range.offset; at < range.end();) {
    const auto length = static_cast<std::size_t>(window < range.end() - at ? window : range.end() - at);
    const ByteView piece = image.View(at, length);
    if (piece.size() != length || !each(piece)) return false;
    at += length;
  }
  return true;
}

// An owned copy of a stretch; nullopt when it cannot be read.
std::optional<ByteBuffer> CopyRange(ImageSource& image, ImageRange range);

// Text up to the first zero byte of a stretch (all of it when there is
// none), copied; only the text itself is ever held in memory.
std::optional<ByteBuffer> CopyTextRange(ImageSource& image, ImageRange range);

// The offset of the first occurrence of `pattern` lying wholly inside
// [from, limit); nullopt when there is none or the bytes cannot be read.
// Windows overlap by the pattern's length, so an occurrence across a window
// edge is found.
std::optional<std::uint64_t> FindInImage(ImageSource& image, ByteView pattern, std::uint64_t from, std::uint64_t limit);

}  // namespace sfx::package
