#pragma once
// Choosing one image out of an icon (or cursor) file. Layout, little-endian:
// a 6-byte header (reserved 0, type 1 icon / 2 cursor, image count) and one
// 16-byte directory entry per image: width, height, colour count, reserved
// (bytes), planes, bit count (16-bit), image size, image offset (32-bit).
#include <optional>

#include "text/byte_buffer.h"

namespace sfx::ui {

struct IconImage {
  ByteView data;     // the selected image's bytes, inside the file
  int width = 0;     // from the image's own header, not the directory
  int height = 0;
  int bitCount = 0;  // the 16-bit value 14 bytes into the image data
  bool isPng = false;
};

// True when an icon image is PNG-compressed (it starts with PNG's signature)
// rather than a bitmap with its header.
bool IsPngImage(ByteView image);

// The first entry whose width byte is `width` and whose colour count is 16 or
// more (0, stored for 256 colours and more, never qualifies), else the last
// entry. nullopt when the header is wrong or any needed byte lies outside
// `file`.
std::optional<IconImage> SelectIconImage(ByteView file, int width);

}  // namespace sfx::ui
