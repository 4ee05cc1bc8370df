#pragma once
// Small picture files built in memory, for the cases the real test images do
// not reach: header variants, odd bit depths, icon directories.
#include <cstdint>
#include <string>
#include <vector>

#include "text/byte_buffer.h"

namespace sfx::test {

// A bitmap as its header and stored rows describe it.
struct DibFixture {
  int width = 2;
  int height = 2;        // negative: top row first
  int bitCount = 24;
  std::uint32_t compression = 0;
  std::vector<std::uint32_t> palette;  // 0x00RRGGBB
  ByteBuffer rows;                     // stored pixel data, padded as stored
};

// The 40-byte info header, the palette and the rows: a DIB without the BMP
// file header, as icon files store their images.
ByteBuffer Dib(const DibFixture& fixture);

// A BMP file: file header (pixel offset right after the palette) and Dib().
ByteBuffer Bmp(const DibFixture& fixture);

// One image of an icon file, with the directory bytes that describe it.
struct IconEntry {
  int width = 32;      // directory width byte
  int colours = 16;    // directory colour-count byte
  int bitCount = 4;
  ByteBuffer image;    // the image data
};

// Header (type 1 icon, 2 cursor), directory, then the images in order.
ByteBuffer IconFile(const std::vector<IconEntry>& entries, int type = 1);

// An icon image: 32-bit colours (0xAARRGGBB, top row first) with a 1-bit mask
// (true = transparent), stored bottom-up as icon files do.
ByteBuffer IconDib32(int width, int height, const std::vector<std::uint32_t>& colours,
                     const std::vector<bool>& transparent);

// Run-length PCX, 8 bits and 1 plane with a 256-colour palette (`palette` as
// 0x00RRGGBB, padded with black), or monochrome (version 3, 1 bit).
ByteBuffer Pcx256(int width, int height, const std::vector<std::uint8_t>& indexes,
                  const std::vector<std::uint32_t>& palette);
ByteBuffer PcxMono(int width, int height, const std::vector<bool>& white);
// Run-length PCX, 8 bits in three planes (red, green and blue lines of each
// row in turn): true colour, no palette. `colours` as 0x00RRGGBB.
ByteBuffer Pcx24(int width, int height, const std::vector<std::uint32_t>& colours);

// A JPEG made by libjpeg: `width` x `height` pixels of `components` samples
// in the colour space `space` (a J_COLOR_SPACE), rows top first from
// `pixels`, baseline or progressive, at `quality` (0: the library's default).
ByteBuffer Jpeg(int width, int height, int components, int space, const std::vector<unsigned char>& pixels,
                int quality = 0, bool progressive = false);

// A 76-byte RGB PNG, 3 x 2: 010203 040506 070809 / 0A0B0C 0D0E0F 101112.
ByteBuffer SmallPng();

}  // namespace sfx::test
