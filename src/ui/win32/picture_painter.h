#pragma once
// Putting decoded pictures on a device context by the drawing rules: icons
// with DrawIconEx (DI_NORMAL, so the mask shows the background), everything
// else as the composed pixels (PNG alpha blended onto the background, other
// formats opaque).
#include <windows.h>

#include "ui/picture.h"
#include "ui/win32/gdi_handles.h"

namespace sfx::ui::win32 {

Rgb ToRgb(COLORREF c);

// Tiles `picture` from the top-left corner of a `width` x `height` control
// whose client area starts at 0,0 of `dc`, over `background`, touching only
// the part of the control inside `repaint`. `icon` is the system icon made
// from an icon picture (required for those, ignored for the others). Without
// a picture the area is filled with the background.
void PaintTiled(HDC dc, const Picture* picture, HICON icon, int width, int height, COLORREF background,
                const RECT& repaint);

// Draws `picture` scaled into `target`: HALFTONE on displays of more than 16
// bits per pixel, else COLORONCOLOR.
void PaintStretched(HDC dc, const Picture& picture, HICON icon, const RECT& target, COLORREF background);

}  // namespace sfx::ui::win32
