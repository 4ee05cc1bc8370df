/*
 * Decodes device-independent bitmaps into 32-bit pixels, top row first, for BMP files and for icon
 * images. Both entry points run ParseHeader first, which checks the header and fills a DibHeader
 * with masks, palette and the end of the colour table; the row and run-length decoders rely on
 * those checks. DecodeBmp then makes each pixel opaque, while DecodeIconBitmap takes transparency
 * from the image's alpha or from the mask behind the colours.
 */
#include "ui/dib_decoder.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstdint>
#include <cstdlib>

namespace sfx::ui {

namespace {

constexpr std::size_t kFileHeaderSize = 14;
enum Compression : std::uint32_t { kRgb = 0, kRle8 = 1, kRle4 = 2, kBitFields = 3, kAlphaBitFields = 6 };

struct DibHeader {
  std::size_t headerSize = 0;
  std::int64_t width = 0;
  std::int64_t height = 0;  // rows as stored; negative means top row first
  int bitCount = 0;
  std::uint32_t compression = kRgb;
  std::array<std::uint32_t, 3> masks{};  // red, green, blue, for 16 and 32 bits
  std::array<std::uint32_t, 256> palette{};
  std::size_t colourTableEnd = 0;  // where pixels start when nothing says otherwise
};

unsigned char U8(ByteView b, std::size_t at) { return static_cast<unsigned char>(b[at]); }

// Returns false for a header the decoders cannot handle; `h` may then be partly filled and must
// not be used. `at` moves past header, masks and colour table in turn and ends as colourTableEnd.
bool ParseHeader(ByteView dib, DibHeader& h) {
  if (dib.size() < 4) return false;
  h.headerSize = text::ReadLe32(dib, 0);
  const bool core = h.headerSize == 12;
  switch (h.headerSize) {
    case 12: case 40: case 52: case 56: case 64: case 108: case 124: break;
    default: return false;
  }
  if (dib.size() < h.headerSize) return false;
  std::size_t colourCount = 0;
  if (core) {
    h.width = text::ReadLe16(dib, 4);
    // The 12-byte header stores unsigned 16-bit sizes, so such a bitmap is never top-down. It has
    // no compression field either, and stays kRgb.
    h.height = text::ReadLe16(dib, 6);
    h.bitCount = text::ReadLe16(dib, 10);
  } else {
    h.width = static_cast<std::int32_t>(text::ReadLe32(dib, 4));
    h.height = static_cast<std::int32_t>(text::ReadLe32(dib, 8));
    h.bitCount = text::ReadLe16(dib, 14);
    h.compression = text::ReadLe32(dib, 16);
    colourCount = text::ReadLe32(dib, 32);
  }
  std::size_t at = h.headerSize;
  switch (h.bitCount) {
    case 1: case 4: case 8: case 24: break;
    // Default masks for files that give none: five bits per channel here, eight for 32-bit pixels.
    // Bit-field compression replaces them below.
    case 16: h.masks = {0x7C00, 0x03E0, 0x001F}; break;
    case 32: h.masks = {0x00FF0000, 0x0000FF00, 0x000000FF}; break;
    default: return false;
  }
  if (h.compression == kBitFields || h.compression == kAlphaBitFields) {
    if (h.bitCount != 16 && h.bitCount != 32) return false;
    if (h.headerSize == 40) {  // the masks follow a plain info header
      const std::size_t maskBytes = h.compression == kAlphaBitFields ? 16 : 12;
      if (dib.size() < at + maskBytes) return false;
      at += maskBytes;
    }
    // Offset 40 serves both layouts: right behind a 40-byte header, or inside a longer one. In the
    // longer one the masks are part of headerSize, so `at` does not move for them.
    h.masks = {text::ReadLe32(dib, 40), text::ReadLe32(dib, 44), text::ReadLe32(dib, 48)};
  } else if (h.compression == kRle8) {
    // Run-length data is bottom-up by definition, and DecodeRle computes its target row from a
    // positive height.
    if (h.bitCount != 8 || h.height < 0) return false;
  } else if (h.compression == kRle4) {
    if (h.bitCount != 4 || h.height < 0) return false;
  } else if (h.compression != kRgb) {
    return false;
  }
  const std::size_t entrySize = core ? 3 : 4;
  if (h.bitCount <= 8) {
    const std::size_t full = std::size_t{1} << h.bitCount;
    // A count of 0 means the full table, 16 entries for 4 bits. A larger count is cut to that,
    // which keeps the writes inside `palette`; entries a short table leaves out stay 0.
    if (colourCount == 0 || colourCount > full) colourCount = full;
    if (dib.size() < at + colourCount * entrySize) return false;
    for (std::size_t i = 0; i < colourCount; ++i) {
      const std::size_t e = at + i * entrySize;
      // The file stores blue, green, red, and in 4-byte entries a fourth byte that is ignored.
      h.palette[i] = Argb(0xFF, U8(dib, e + 2), U8(dib, e + 1), U8(dib, e));
    }
    at += colourCount * entrySize;
  } else if (colourCount <= 256) {
    // An optional colour table for palette devices; skipped, but it moves
    // the pixels of an icon image.
    at += colourCount * entrySize;
  } else {
    return false;
  }
  h.colourTableEnd = at;
  return AcceptableSize(h.width, std::llabs(h.height));
}

// Scales a masked field to 0..255 with rounding. With mask 0x7C00 and value 0x4000 the shift is
// 10, max 31 and v 16, giving (16 * 255 + 15) / 31 = 132. An empty mask returns early, since
// shifting by 32 is undefined and max would be a zero divisor.
std::uint8_t Channel(std::uint32_t value, std::uint32_t mask) {
  if (mask == 0) return 0;
  const int shift = std::countr_zero(mask);
  const std::uint64_t max = mask >> shift;
  const std::uint64_t v = (value & mask) >> shift;
  return static_cast<std::uint8_t>((v * 255 + max / 2) / max);
}

// Bytes per stored row, rounded up to a multiple of 4: 5 pixels of 24 bits are 120 bits, (120 +
// 31) / 32 = 4 words, so 16 bytes.
std::size_t RowStride(const DibHeader& h) {
  return ((static_cast<std::size_t>(h.width) * h.bitCount + 31) / 32) * 4;
}

// Uncompressed rows: each row padded to 4 bytes, alpha left at 255 except for
// 32-bit rows, whose fourth byte is kept for icons to use.
bool DecodeRows(ByteView dib, std::size_t pixelOffset, const DibHeader& h, std::int64_t rows,
                Picture& out) {
  const std::size_t stride = RowStride(h);
  // Compares by division so that rows times stride cannot overflow. `rows` is passed separately
  // because an icon's header height also counts its mask rows.
  if (pixelOffset > dib.size() || (dib.size() - pixelOffset) / stride < static_cast<std::size_t>(rows)) {
    return false;
  }
  const bool topDown = h.height < 0;
  for (std::int64_t r = 0; r < rows; ++r) {
    const ByteView row = dib.substr(pixelOffset + static_cast<std::size_t>(r) * stride, stride);
    // In a bottom-up bitmap of 3 rows, stored row 0 becomes picture row 2.
    const std::int64_t y = topDown ? r : rows - 1 - r;
    std::uint32_t* dst = &out.pixels[static_cast<std::size_t>(y) * out.width];
    for (std::int64_t x = 0; x < h.width; ++x) {
      std::uint32_t p = 0;
      switch (h.bitCount) {
        // The leftmost pixel sits in the highest bit: x = 9 reads byte 1, shifted right by 6. In
        // 4-bit rows the high half comes first in the same way.
        case 1: p = h.palette[(U8(row, x / 8) >> (7 - x % 8)) & 1]; break;
        case 4: p = h.palette[(U8(row, x / 2) >> (x % 2 ? 0 : 4)) & 0xF]; break;
        case 8: p = h.palette[U8(row, x)]; break;
        case 16: {
          const std::uint32_t v = text::ReadLe16(row, x * 2);
          p = Argb(0xFF, Channel(v, h.masks[0]), Channel(v, h.masks[1]), Channel(v, h.masks[2]));
          break;
        }
        case 24: p = Argb(0xFF, U8(row, x * 3 + 2), U8(row, x * 3 + 1), U8(row, x * 3)); break;
        case 32: {
          const std::uint32_t v = text::ReadLe32(row, x * 4);
          // The top byte is taken as alpha whatever the masks say; each caller decides whether it
          // counts.
          p = Argb(v >> 24, Channel(v, h.masks[0]), Channel(v, h.masks[1]), Channel(v, h.masks[2]));
          break;
        }
      }
      dst[x] = p;
    }
  }
  return true;
}

// 8- and 4-bit run-length data, bottom-up. Pixels the runs skip stay black;
// a run that would leave the picture ends decoding as damaged.
bool DecodeRle(ByteView dib, std::size_t pixelOffset, const DibHeader& h, Picture& out) {
  if (pixelOffset > dib.size()) return false;
  const ByteView data = dib.substr(pixelOffset);
  const bool four = h.compression == kRle4;
  std::int64_t x = 0, y = 0;  // y counts rows from the bottom
  std::size_t at = 0;
  // Each pixel goes through this bounds check. Runs do not wrap to the next row, so one pixel too
  // many rejects the picture.
  auto put = [&](unsigned index) {
    if (x >= h.width || y >= h.height) return false;
    out.pixels[static_cast<std::size_t>(h.height - 1 - y) * out.width + x] = h.palette[index];
    ++x;
    return true;
  };
  while (at + 2 <= data.size()) {
    const unsigned count = U8(data, at), value = U8(data, at + 1);
    at += 2;
    if (count > 0) {
      // A 4-bit run alternates the two halves of its value: count 5 with value 0x12 gives the
      // indexes 1, 2, 1, 2, 1.
      for (unsigned i = 0; i < count; ++i) {
        const unsigned index = four ? (i % 2 ? value & 0xF : value >> 4) : value;
        if (!put(index)) return false;
      }
    } else if (value == 0) {
      x = 0;
      ++y;
    } else if (value == 1) {
      return true;
    } else if (value == 2) {
      if (at + 2 > data.size()) return false;
      // A jump right and up that draws nothing. It may land outside the picture; the next `put`
      // catches that.
      x += U8(data, at);
      y += U8(data, at + 1);
      at += 2;
    } else {
      // An absolute run: `value` literal indexes follow. Five 4-bit indexes take 3 bytes, and `at`
      // then moves on by 4 because of the padding.
      const std::size_t bytes = four ? (value + 1) / 2 : value;
      if (at + bytes > data.size()) return false;
      for (unsigned i = 0; i < value; ++i) {
        const unsigned b = U8(data, at + (four ? i / 2 : i));
        if (!put(four ? (i % 2 ? b & 0xF : b >> 4) : b)) return false;
      }
      at += (bytes + 1) & ~std::size_t{1};  // absolute runs are padded to 16 bits
    }
  }
  return false;  // the data ended without its end-of-bitmap mark
}

}  // namespace

std::optional<Picture> DecodeBmp(ByteView file) {
  if (file.size() < kFileHeaderSize || file[0] != 'B' || file[1] != 'M') return std::nullopt;
  const ByteView dib = file.substr(kFileHeaderSize);
  DibHeader h;
  if (!ParseHeader(dib, h)) return std::nullopt;
  // The file counts this offset from its own start, while `dib` starts 14 bytes later: 54 becomes
  // 40, the end of a plain info header. A nonzero offset below 14 becomes 0 instead of wrapping
  // around.
  const std::uint32_t offBits = text::ReadLe32(file, 10);
  // Writers that leave the offset 0 mean "right after the colour table".
  const std::size_t pixelOffset = offBits == 0 ? h.colourTableEnd : std::size_t{offBits} - std::min<std::size_t>(offBits, kFileHeaderSize);
  // Starting opaque black gives the pixels that run-length data skips their colour.
  Picture out = MakePicture(PictureKind::kBitmap, static_cast<int>(h.width),
                            static_cast<int>(std::llabs(h.height)), kOpaque);
  const bool ok = (h.compression == kRle8 || h.compression == kRle4)
                      ? DecodeRle(dib, pixelOffset, h, out)
                      : DecodeRows(dib, pixelOffset, h, std::llabs(h.height), out);
  if (!ok) return std::nullopt;
  // Needed for 32-bit rows, whose fourth byte is often 0, and for palette entries the file did not
  // supply.
  for (auto& p : out.pixels) p |= kOpaque;
  return out;
}

std::optional<Picture> DecodeIconBitmap(ByteView dib) {
  DibHeader h;
  if (!ParseHeader(dib, h) || h.headerSize < 40 || h.height <= 0 || h.compression == kRle8 ||
      h.compression == kRle4) {
    return std::nullopt;
  }
  // The stored height covers colour and mask rows: 64 means a picture of 32 rows.
  const std::int64_t rows = h.height / 2;
  if (rows == 0) return std::nullopt;
  Picture out = MakePicture(PictureKind::kIcon, static_cast<int>(h.width), static_cast<int>(rows));
  // An icon image has no file header with a pixel offset, so its colours start right after the
  // colour table.
  if (!DecodeRows(dib, h.colourTableEnd, h, rows, out)) return std::nullopt;

  bool hasAlpha = false;
  if (h.bitCount == 32) {
    for (auto p : out.pixels) hasAlpha = hasAlpha || AlphaOf(p) != 0;
  }
  // One pixel with nonzero alpha is enough to ignore the mask, which may then even be absent. If
  // alpha is 0 throughout, the mask decides as for lower depths.
  if (hasAlpha) return ClearTransparentColours(std::move(out));
  const std::size_t colourBytes = RowStride(h) * static_cast<std::size_t>(rows);
  // Mask rows are padded to 4 bytes like colour rows: 48 pixels need 6 bytes and take 8.
  const std::size_t maskStride = ((static_cast<std::size_t>(h.width) + 31) / 32) * 4;
  const std::size_t maskAt = h.colourTableEnd + colourBytes;
  if (maskAt > dib.size() || (dib.size() - maskAt) / maskStride < static_cast<std::size_t>(rows)) {
    return std::nullopt;
  }
  for (std::int64_t r = 0; r < rows; ++r) {
    const std::size_t rowAt = maskAt + static_cast<std::size_t>(r) * maskStride;
    // The mask is stored bottom-up too, so its first row belongs to the picture's last.
    std::uint32_t* dst = &out.pixels[static_cast<std::size_t>(rows - 1 - r) * out.width];
    for (std::int64_t x = 0; x < h.width; ++x) {
      const bool transparent = (U8(dib, rowAt + x / 8) >> (7 - x % 8)) & 1;
      // A set bit clears only the alpha and leaves the colour; a clear bit makes the pixel opaque.
      dst[x] = transparent ? (dst[x] & 0x00FFFFFF) : (dst[x] | kOpaque);
    }
  }
  return out;
}

}  // namespace sfx::ui
