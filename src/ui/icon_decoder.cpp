/*
 * Decodes the image SelectIconImage picks, as PNG or icon bitmap, and keeps its raw bytes with the
 * pixels.
 */
#include "ui/icon_file.h"
#include "ui/picture_decoders.h"

namespace sfx::ui {

std::optional<Picture> DecodeIconFile(ByteView file, int width) {
  const std::optional<IconImage> image = SelectIconImage(file, width);
  if (!image) return std::nullopt;
  std::optional<Picture> picture = image->isPng ? DecodePng(image->data) : DecodeIconBitmap(image->data);
  if (!picture) return std::nullopt;
  if (image->isPng) picture = ClearTransparentColours(std::move(*picture));
  picture->kind = PictureKind::kIcon;
  // The size is the image's own and may differ from `width`, since selection can fall back to
  // another entry.
  picture->icon = IconResource{ByteBuffer(image->data), image->width, image->height, image->bitCount};
  return picture;
}

}  // namespace sfx::ui
