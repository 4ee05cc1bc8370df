#pragma once
// Turning picture file bytes into something a control can show.
#include <optional>

#include "ui/picture.h"

namespace sfx::ui {

// Recognises the format by the first bytes (BMP, JPEG, PNG, ICO, CUR, GIF,
// PCX, in that order of testing) and decodes it; icon and cursor files give
// the image IconFromBytes picks for the large icon (width 32). Nothing for
// fewer than 8 bytes, an unknown format or a file its decoder rejects.
std::optional<Picture> DecodePicture(ByteView bytes);

// The width of the large icon, which icon and cursor covers show.
inline constexpr int kLargeIconWidth = 32;
inline constexpr int kSmallIconWidth = 16;

}  // namespace sfx::ui
