/*
 * Makes the system icon on the first paint of an icon cover and remembers even a failed attempt,
 * so repaints do not retry until Set is called.
 */
#include "ui/win32/cover_painter.h"

#include "ui/win32/icon_from_bytes.h"
#include "ui/win32/picture_painter.h"

namespace sfx::ui::win32 {

void CoverPainter::Paint(HDC dc, int width, int height, COLORREF background, const RECT& repaint) {
  const Picture* picture = cover_.Get();
  if (picture != nullptr && picture->kind == PictureKind::kIcon && !iconTried_) {
    icon_ = IconFromResource(picture->icon);
    iconTried_ = true;
  }
  PaintTiled(dc, picture, icon_.Get(), width, height, background, repaint);
}

}  // namespace sfx::ui::win32
