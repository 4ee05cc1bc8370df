#include "ui/win32/icon_from_bytes.h"

#include <cstring>
#include <vector>

#include "ui/icon_file.h"

namespace sfx::win32 {

namespace {
constexpr DWORD kIconFormatVersion = 0x00030000;
}  // namespace

IconHandle IconFromImage(ByteView image, int width, int height, int bitCount) {
  if (image.empty() || image.size() > 0x7FFFFFFF) return {};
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

}  // namespace sfx::win32
