/*
 * Puts pictures on a device context in one of two ways. Icons with a system handle go through
 * DrawIconEx; other pictures are first composed into opaque 32-bit pixels and sent as a DIB.
 * PaintTiled limits its work to the repaint area, while PaintStretched scales the whole picture
 * into its target.
 */
#include "ui/win32/picture_painter.h"

#include <vector>

#include "ui/picture_drawing.h"

namespace sfx::ui::win32 {

namespace {

BITMAPINFO TopDownInfo(int width, int height) {
  BITMAPINFO info{};
  info.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
  info.bmiHeader.biWidth = width;
  // A negative height marks the rows as top-down, the order in which the composed pixels are
  // stored.
  info.bmiHeader.biHeight = -height;
  info.bmiHeader.biPlanes = 1;
  info.bmiHeader.biBitCount = 32;
  info.bmiHeader.biCompression = BI_RGB;
  return info;
}

void Fill(HDC dc, const RECT& area, COLORREF colour) {
  GdiObjectHandle brush(CreateSolidBrush(colour));
  FillRect(dc, &area, static_cast<HBRUSH>(brush.Get()));
}

}  // namespace

Rgb ToRgb(COLORREF c) { return Rgb{GetRValue(c), GetGValue(c), GetBValue(c)}; }

void PaintTiled(HDC dc, const Picture* picture, HICON icon, int width, int height, COLORREF background,
                const RECT& repaint) {
  const PixelRect clip =
      Intersect(PixelRect{repaint.left, repaint.top, repaint.right, repaint.bottom}, PixelRect{0, 0, width, height});
  if (clip.Empty()) return;
  if (picture != nullptr && picture->kind == PictureKind::kIcon && icon != nullptr) {
    const RECT area{clip.left, clip.top, clip.right, clip.bottom};
    Fill(dc, area, background);
    const int saved = SaveDC(dc);
    // DrawIconEx draws whole icons, so copies at the edges would spill outside the clip; RestoreDC
    // removes this region again for the caller.
    IntersectClipRect(dc, clip.left, clip.top, clip.right, clip.bottom);
    const int step_x = picture->icon.width > 0 ? picture->icon.width : picture->width;
    const int step_y = picture->icon.height > 0 ? picture->icon.height : picture->height;
    // Only the copies that reach into the clip are drawn.
    for (int y = clip.top / step_y * step_y; y < clip.bottom; y += step_y) {
      // Rounds down to the start of a copy: with a clip starting at 70 and a step of 32, the first
      // icon is drawn at 64.
      for (int x = clip.left / step_x * step_x; x < clip.right; x += step_x) {
        // Zero sizes without DI_DEFAULTSIZE make the system use the icon's own size.
        DrawIconEx(dc, x, y, icon, 0, 0, 0, nullptr, DI_NORMAL);
      }
    }
    RestoreDC(dc, saved);
    return;
  }
  // An icon the system could not make still shows, from its own pixels.
  const std::vector<std::uint32_t> pixels = ComposeTiled(picture, width, height, ToRgb(background), clip);
  const BITMAPINFO info = TopDownInfo(clip.Width(), clip.Height());
  // The pixels cover just the clip, so the source starts at 0,0 whatever the clip's position.
  SetDIBitsToDevice(dc, clip.left, clip.top, clip.Width(), clip.Height(), 0, 0, 0, clip.Height(), pixels.data(),
                    &info, DIB_RGB_COLORS);
}

void PaintStretched(HDC dc, const Picture& picture, HICON icon, const RECT& target, COLORREF background) {
  const int width = target.right - target.left, height = target.bottom - target.top;
  if (width <= 0 || height <= 0) return;
  // Without a handle an icon draws nothing here, whereas PaintTiled falls back to its pixels.
  if (picture.kind == PictureKind::kIcon) {
    if (icon != nullptr) DrawIconEx(dc, target.left, target.top, icon, width, height, 0, nullptr, DI_NORMAL);
    return;
  }
  const bool halftone = GetDeviceCaps(dc, BITSPIXEL) > 16;
  SetStretchBltMode(dc, halftone ? HALFTONE : COLORONCOLOR);
  if (halftone) SetBrushOrgEx(dc, 0, 0, nullptr);  // HALFTONE needs the brush origin reset
  // Blending comes before scaling because StretchDIBits with SRCCOPY ignores alpha.
  const std::vector<std::uint32_t> pixels = ComposeOnBackground(picture, ToRgb(background));
  const BITMAPINFO info = TopDownInfo(picture.width, picture.height);
  StretchDIBits(dc, target.left, target.top, width, height, 0, 0, picture.width, picture.height, pixels.data(),
                &info, DIB_RGB_COLORS, SRCCOPY);
}

}  // namespace sfx::ui::win32
