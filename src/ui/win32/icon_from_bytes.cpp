#include "ui/win32/icon_from_bytes.h"

#include <cstring>
#include <vector>

#include "ui/icon_file.h"
#include "ui/picture_decoders.h"

namespace sfx::ui::win32 {

namespace {
constexpr DWORD kIconFormatVersion = 0x00030000;

// A 32-bit icon with its alpha from decoded pixels. PNG-compressed icon
// images are made this way rather than by the system, whose support for them
// is missing on old Windows and wrong on some (red and blue swapped).
IconHandle IconFromPixels(const Picture& picture) {
  BITMAPINFO info{};
  info.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
  info.bmiHeader.biWidth = picture.width;
  info.bmiHeader.biHeight = -picture.height;  // rows top-down, as the picture holds them
  info.bmiHeader.biPlanes = 1;
  info.bmiHeader.biBitCount = 32;
  info.bmiHeader.biCompression = BI_RGB;
  void* bits = nullptr;
  GdiObjectHandle colour(CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, &bits, nullptr, 0));
  if (!colour || bits == nullptr) return {};
  // 0xAARRGGBB in memory is B, G, R, A: the DIB's own order.
  std::memcpy(bits, picture.pixels.data(), picture.pixels.size() * sizeof(std::uint32_t));
  // The alpha decides; an all-zero mask leaves every pixel to it.
  GdiObjectHandle mask(CreateBitmap(picture.width, picture.height, 1, 1, nullptr));
  if (!mask) return {};
  ICONINFO icon{};
  icon.fIcon = TRUE;
  icon.hbmMask = static_cast<HBITMAP>(mask.Get());
  icon.hbmColor = static_cast<HBITMAP>(colour.Get());
  return IconHandle(CreateIconIndirect(&icon));
}

}  // namespace

IconHandle IconFromImage(ByteView image, int width, int height, int bitCount) {
  if (image.empty() || image.size() > 0x7FFFFFFF) return {};
  if (IsPngImage(image)) {
    const std::optional<Picture> picture = DecodePng(image);
    if (!picture) return {};
    return IconFromPixels(ClearTransparentColours(*picture));
  }
  // The image sits at any offset inside the file; the system reads it as a
  // bitmap header, so give it an aligned copy. The calls do not write to it.
  std::vector<DWORD> aligned((image.size() + sizeof(DWORD) - 1) / sizeof(DWORD));
  std::memcpy(aligned.data(), image.data(), image.size());
  auto* bits = reinterpret_cast<PBYTE>(aligned.data());
  const auto size = static_cast<DWORD>(image.size());
  HICON icon = CreateIconFromResourceEx(bits, size, TRUE, kIconFormatVersion, width, height, LR_DEFAULTCOLOR);
  if (icon == nullptr && bitCount != 16) icon = CreateIconFromResource(bits, size, TRUE, kIconFormatVersion);
  return IconHandle(icon);
}

IconHandle IconFromBytes(ByteView bytes, int width) {
  const auto image = SelectIconImage(bytes, width);
  if (!image) return {};
  return IconFromImage(image->data, image->width, image->height, image->bitCount);
}

}  // namespace sfx::ui::win32
