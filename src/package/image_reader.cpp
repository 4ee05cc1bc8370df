#include "package/image_reader.h"

#include <algorithm>

#include "text/ansi_text.h"

namespace sfx::package {

std::size_t DefaultImageWindow() { return SFXKIT_IMAGE_WINDOW; }

std::optional<ByteBuffer> CopyRange(ImageSource& image, ImageRange range) {
  ByteBuffer out;
  if (range.size > out.max_size()) return std::nullopt;
  out.reserve(static_cast<std::size_t>(range.size));
  if (!ForEachWindow(image, range, [&](ByteView piece) {
        out.append(piece);
        return true;
      }))
    return std::nullopt;
  return out;
}

std::optional<ByteBuffer> CopyTextRange(ImageSource& image, ImageRange range) {
  ByteBuffer out;
  bool ended = false;
  const bool read = ForEachWindow(image, range, [&](ByteView piece) {
    const std::size_t zero = piece.find('\0');
    out.append(piece.substr(0, zero));
    ended = zero != ByteView::npos;
    return !ended;
  });
  if (!read && !ended) return std::nullopt;
  return out;
}

std::optional<std::uint64_t> FindInImage(ImageSource& image, ByteView pattern, std::uint64_t from,
                                         std::uint64_t limit) {
  limit = std::min(limit, image.Size());
  if (pattern.empty() || from > limit || pattern.size() > limit - from) return std::nullopt;
  const std::uint64_t window = image.WindowSize();
  // Each window after the first starts pattern.size() - 1 bytes before the
  // end of the one before, so every start position is tried exactly once
  // with the whole pattern in view.
  if (window < pattern.size()) return std::nullopt;
  const std::uint64_t step = window - (pattern.size() - 1);
  for (std::uint64_t at = from;; at += step) {
    const auto length = static_cast<std::size_t>(std::min(window, limit - at));
    const ByteView piece = image.View(at, length);
    if (piece.size() != length) return std::nullopt;
    const std::int64_t found = text::FindBytes(piece, pattern);
    if (found != -1) return at + static_cast<std::uint64_t>(found - 1);
    // This window reached the limit. (Stepping on from a window as large as
    // the address space would wrap around and search bytes before `from`.)
    if (limit - at <= window) return std::nullopt;
  }
}

}  // namespace sfx::package
