#pragma once
// Recognising a picture file by its first bytes.
#include "text/byte_buffer.h"

namespace sfx::ui {

enum class PictureFormat { kNone, kBmp, kJpeg, kPng, kIco, kCur, kGif, kPcx256, kPcxMono };

// Tests the first 8 bytes in a fixed order (the first match wins); fewer than
// 8 bytes are no picture at all.
PictureFormat DetectPictureFormat(ByteView bytes);

}  // namespace sfx::ui
