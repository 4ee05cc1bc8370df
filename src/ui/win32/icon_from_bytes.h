#pragma once
// System icons from icon-file bytes.
#include "ui/picture.h"
#include "ui/win32/gdi_handles.h"

namespace sfx::ui::win32 {

// The image SelectIconImage picks for `width` (32 for the large icon, 16 for
// the small one) made into an icon; empty when the bytes are no icon file or
// the system cannot make an icon of the image. Cursor files give icons too.
IconHandle IconFromBytes(ByteView bytes, int width);

// An icon from one image of an icon file: a PNG-compressed image decoded
// here into a 32-bit icon with alpha; a bitmap image by
// CreateIconFromResourceEx at the size its header gives, then, unless it has
// 16 bits per pixel, CreateIconFromResource at the system's size.
IconHandle IconFromImage(ByteView image, int width, int height, int bitCount);

inline IconHandle IconFromResource(const IconResource& r) {
  return IconFromImage(r.data, r.width, r.height, r.bitCount);
}

}  // namespace sfx::ui::win32
