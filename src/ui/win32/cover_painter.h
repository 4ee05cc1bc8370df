#pragma once
#include <windows.h>

#include "ui/cover_picture.h"
#include "ui/win32/gdi_handles.h"

namespace sfx::ui::win32 {

// What the cover canvas paints: the cover picture (decoded once per setting)
// tiled on the canvas's background colour. The window keeps one and calls
// Set when property 10 is written and Paint from WM_PAINT.
class CoverPainter {
 public:
  CoverPainter() = default;
  explicit CoverPainter(CoverPicture::Decoder decoder) : cover_(std::move(decoder)) {}

  void Set(ByteView bytes) {
    cover_.Set(bytes);
    icon_.Reset();
    iconTried_ = false;
  }
  void Paint(HDC dc, int width, int height, COLORREF background, const RECT& repaint);

 private:
  CoverPicture cover_;
  IconHandle icon_;  // made once from an icon cover
  bool iconTried_ = false;
};

}  // namespace sfx::ui::win32
