// Any bytes as a cover picture and as a window icon: the installer gets
// these from the package, so no input may crash or read outside the bytes.
#include <cstddef>
#include <cstdint>

#include "ui/decode_picture.h"
#include "ui/icon_file.h"
#include "ui/picture_decoders.h"
#include "ui/picture_drawing.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const sfx::ByteView bytes(reinterpret_cast<const char*>(data), size);
  if (const auto picture = sfx::ui::DecodePicture(bytes)) {
    // Touch every pixel the way the canvas would, through the drawing rules.
    (void)sfx::ui::ComposeTiled(&*picture, 94, 300, sfx::ui::Rgb{240, 240, 240}, sfx::ui::PixelRect{0, 0, 94, 300});
  }
  for (int width : {sfx::ui::kLargeIconWidth, sfx::ui::kSmallIconWidth}) {
    if (const auto image = sfx::ui::SelectIconImage(bytes, width)) {
      volatile char first = image->data.empty() ? 0 : image->data.front();
      volatile char last = image->data.empty() ? 0 : image->data.back();
      (void)first;
      (void)last;
    }
  }
  // The decoders behind a header test too, so that mutations need not keep
  // the first bytes intact to reach them.
  if (size > 0) {
    switch (data[0] % 4) {
      case 0: (void)sfx::ui::DecodePcx(bytes); break;
      case 1: (void)sfx::ui::DecodeIconBitmap(bytes.substr(1)); break;
      case 2: (void)sfx::ui::DecodeGif(bytes); break;
      default: (void)sfx::ui::DecodeBmp(bytes); break;
    }
  }
  return 0;
}
