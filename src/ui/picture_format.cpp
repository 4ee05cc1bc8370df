/*
 * Tells picture formats apart by signature bytes alone, without checking that the rest of the file
 * is sound. The size test comes first because the later tests index the leading bytes without
 * checking again.
 */
#include "ui/picture_format.h"

namespace sfx::ui {

namespace {
unsigned char Byte(ByteView b, std::size_t at) { return static_cast<unsigned char>(b[at]); }
}  // namespace

PictureFormat DetectPictureFormat(ByteView b) {
  if (b.size() < 8) return PictureFormat::kNone;
  if (Byte(b, 0) == 0x42 && Byte(b, 1) == 0x4D) return PictureFormat::kBmp;
  if (Byte(b, 0) == 0xFF && Byte(b, 1) == 0xD8) return PictureFormat::kJpeg;
  if (Byte(b, 0) == 0x89 && Byte(b, 1) == 0x50 && Byte(b, 2) == 0x4E && Byte(b, 3) == 0x47) {
    return PictureFormat::kPng;
  }
  // Little-endian words: 0, then 1 for icons or 2 for cursors, then an image count, so 00 00 01 00
  // 02 00 is an icon file with two images.
  if (text::ReadLe16(b, 0) == 0 && text::ReadLe16(b, 2) == 1 && text::ReadLe16(b, 4) >= 1) return PictureFormat::kIco;
  if (text::ReadLe16(b, 0) == 0 && text::ReadLe16(b, 2) == 2 && text::ReadLe16(b, 4) >= 1) return PictureFormat::kCur;
  if (b.substr(0, 6) == "GIF87a" || b.substr(0, 6) == "GIF89a") return PictureFormat::kGif;
  // PCX: manufacturer 0x0A, version, encoding 1 (run-length), bits per pixel.
  if (Byte(b, 0) == 0x0A && Byte(b, 1) <= 5 && Byte(b, 2) == 1 && Byte(b, 3) == 8) {
    return PictureFormat::kPcx256;
  }
  // One-bit files must have version 3 exactly, while 8-bit ones may have 0 to 5.
  if (Byte(b, 0) == 0x0A && Byte(b, 1) == 3 && Byte(b, 2) == 1 && Byte(b, 3) == 1) {
    return PictureFormat::kPcxMono;
  }
  return PictureFormat::kNone;
}

}  // namespace sfx::ui
