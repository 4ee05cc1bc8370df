/*
 * Chooses a decoder from the format detected in the bytes and passes on its result; an
 * unrecognised format gives nothing.
 */
#include "ui/decode_picture.h"

#include "ui/picture_decoders.h"
#include "ui/picture_format.h"

namespace sfx::ui {

std::optional<Picture> DecodePicture(ByteView bytes) {
  switch (DetectPictureFormat(bytes)) {
    case PictureFormat::kBmp: return DecodeBmp(bytes);
    case PictureFormat::kJpeg: return DecodeJpeg(bytes);
    case PictureFormat::kPng: return DecodePng(bytes);
    case PictureFormat::kIco:
    // Cursors share the icon decoder, which is asked for the large width.
    case PictureFormat::kCur: return DecodeIconFile(bytes, kLargeIconWidth);
    case PictureFormat::kGif: return DecodeGif(bytes);
    case PictureFormat::kPcx256:
    case PictureFormat::kPcxMono: return DecodePcx(bytes);
    case PictureFormat::kNone: break;
  }
  return std::nullopt;
}

}  // namespace sfx::ui
