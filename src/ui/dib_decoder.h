#pragma once
// Device-independent bitmaps: the pixel part of a BMP file and of the bitmap
// images inside icon files.
#include <optional>

#include "ui/picture.h"

namespace sfx::ui {

// Decodes a BMP file (14-byte file header, then the bitmap). Headers of 12,
// 40, 52, 56, 64, 108 and 124 bytes; 1, 4, 8, 16, 24 and 32 bits per pixel;
// uncompressed, bit fields, 8- and 4-bit run-length; bottom-up and top-down.
// Always opaque.
std::optional<Picture> DecodeBmp(ByteView file);

// Decodes the bitmap image of an icon file: the header's height counts the
// colour rows and the mask rows together; the 1-bit mask that follows the
// colours makes pixels transparent, and a 32-bit image with any alpha uses
// its alpha instead.
std::optional<Picture> DecodeIconBitmap(ByteView dib);

}  // namespace sfx::ui
