#pragma once
// One decoder per format that DecodePicture recognises. Each takes the whole
// file and gives a picture or nothing; none reads outside the bytes it is
// given, and a damaged or truncated file gives nothing.
#include <optional>

#include "ui/dib_decoder.h"
#include "ui/picture.h"

namespace sfx::ui {

// 32-bit with alpha: palettes, grey, 16-bit channels and tRNS all expanded.
std::optional<Picture> DecodePng(ByteView file);

// Baseline and progressive, 8-bit samples: grey, YCbCr/RGB, CMYK and YCCK.
std::optional<Picture> DecodeJpeg(ByteView file);

// The first image, placed on the logical screen; a transparent colour index
// is drawn as its palette colour, like every other index.
std::optional<Picture> DecodeGif(ByteView file);

// Run-length PCX, 256 colours (palette at the end of the file) or black and
// white.
std::optional<Picture> DecodePcx(ByteView file);

// The image that SelectIconImage picks for `width`, as pixels: a bitmap image
// with its mask, or a PNG image with its alpha.
std::optional<Picture> DecodeIconFile(ByteView file, int width);

}  // namespace sfx::ui
