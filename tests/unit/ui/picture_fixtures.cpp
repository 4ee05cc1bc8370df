/*
 * Builds small picture files in memory for the decoder tests: JPEG, BMP, icon, PCX and PNG. Dib
 * writes the bitmap header, palette and rows; Bmp puts a file header before it, and IconDib32 uses
 * it for an icon image that IconFile can list. The PCX builders share one header and one
 * run-length writer. Sizes are not checked, so the caller must supply enough pixels.
 */
#include "unit/ui/picture_fixtures.h"

#include <cstdio>  // jpeglib.h needs FILE first
#include <jpeglib.h>

#include <cstdlib>

namespace sfx::test {

// pixels holds rows from the top without padding, width * components bytes each, and space a
// J_COLOR_SPACE value. An encoding error ends the process, since the library's standard error
// handler exits.
ByteBuffer Jpeg(int width, int height, int components, int space, const std::vector<unsigned char>& pixels,
                int quality, bool progressive) {
  jpeg_compress_struct c{};
  jpeg_error_mgr err{};
  c.err = jpeg_std_error(&err);
  jpeg_create_compress(&c);
  unsigned char* data = nullptr;
  unsigned long size = 0;
  // With a null buffer the library allocates one itself. data and size are final only after
  // jpeg_finish_compress, and jpeg_destroy_compress leaves the buffer alone, so it is freed here.
  jpeg_mem_dest(&c, &data, &size);
  c.image_width = static_cast<JDIMENSION>(width);
  c.image_height = static_cast<JDIMENSION>(height);
  c.input_components = components;
  c.in_color_space = static_cast<J_COLOR_SPACE>(space);
  // Reads in_color_space, so that must be set before; it also resets quality and progression, so
  // those come after.
  jpeg_set_defaults(&c);
  if (quality > 0) jpeg_set_quality(&c, quality, TRUE);
  if (progressive) jpeg_simple_progression(&c);
  jpeg_start_compress(&c, TRUE);
  const std::size_t stride = static_cast<std::size_t>(width) * static_cast<std::size_t>(components);
  while (c.next_scanline < c.image_height) {
    JSAMPROW row = const_cast<unsigned char*>(pixels.data() + c.next_scanline * stride);
    jpeg_write_scanlines(&c, &row, 1);
  }
  jpeg_finish_compress(&c);
  jpeg_destroy_compress(&c);
  ByteBuffer out(reinterpret_cast<char*>(data), size);
  std::free(data);
  return out;
}

ByteBuffer Dib(const DibFixture& s) {
  ByteBuffer out;
  text::AppendLe32(out, 40);
  text::AppendLe32(out, static_cast<std::uint32_t>(s.width));
  // A negative height, meaning top-down rows, is stored as two's complement: -2 becomes
  // 0xFFFFFFFE.
  text::AppendLe32(out, static_cast<std::uint32_t>(s.height));
  text::AppendLe16(out, 1);
  text::AppendLe16(out, static_cast<std::uint16_t>(s.bitCount));
  text::AppendLe32(out, s.compression);
  text::AppendLe32(out, static_cast<std::uint32_t>(s.rows.size()));
  text::AppendLe32(out, 2835);
  text::AppendLe32(out, 2835);
  text::AppendLe32(out, static_cast<std::uint32_t>(s.palette.size()));
  text::AppendLe32(out, 0);
  // 0xRRGGBB in little-endian order gives the bytes blue, green, red, 0 that a bitmap palette
  // wants.
  for (std::uint32_t c : s.palette) text::AppendLe32(out, c);
  return out + s.rows;
}

ByteBuffer Bmp(const DibFixture& fixture) {
  const ByteBuffer dib = Dib(fixture);
  ByteBuffer out = "BM";
  text::AppendLe32(out, static_cast<std::uint32_t>(14 + dib.size()));
  text::AppendLe32(out, 0);
  // Start of the pixel rows: with four colours 14 + 40 + 16 = 70.
  text::AppendLe32(out, static_cast<std::uint32_t>(14 + dib.size() - fixture.rows.size()));
  return out + dib;
}

ByteBuffer IconFile(const std::vector<IconEntry>& entries, int type) {
  ByteBuffer out;
  text::AppendLe16(out, 0);
  text::AppendLe16(out, static_cast<std::uint16_t>(type));
  text::AppendLe16(out, static_cast<std::uint16_t>(entries.size()));
  // Images follow the whole directory: with two entries the first starts at 6 + 32 = 38. The
  // second loop must append them in the order the offsets were given out.
  std::uint32_t offset = static_cast<std::uint32_t>(6 + 16 * entries.size());
  for (const IconEntry& e : entries) {
    out.push_back(static_cast<char>(e.width));
    out.push_back(static_cast<char>(e.width));
    out.push_back(static_cast<char>(e.colours));
    out.push_back(0);
    text::AppendLe16(out, 1);
    text::AppendLe16(out, static_cast<std::uint16_t>(e.bitCount));
    text::AppendLe32(out, static_cast<std::uint32_t>(e.image.size()));
    text::AppendLe32(out, offset);
    offset += static_cast<std::uint32_t>(e.image.size());
  }
  for (const IconEntry& e : entries) out += e.image;
  return out;
}

// colours and transparent run from the top row down; the bitmap stores both from the bottom up,
// hence the reversed loops.
ByteBuffer IconDib32(int width, int height, const std::vector<std::uint32_t>& colours,
                     const std::vector<bool>& transparent) {
  DibFixture s;
  s.width = width;
  // An icon image counts the colour rows and the mask rows together in its height.
  s.height = height * 2;
  s.bitCount = 32;
  for (int y = height - 1; y >= 0; --y) {
    for (int x = 0; x < width; ++x) text::AppendLe32(s.rows, colours[static_cast<std::size_t>(y) * width + x]);
  }
  // One bit per pixel, rounded up to 4 bytes: width 32 gives 4, width 33 gives 8.
  const int maskStride = ((width + 31) / 32) * 4;
  for (int y = height - 1; y >= 0; --y) {
    ByteBuffer row(static_cast<std::size_t>(maskStride), '\0');
    for (int x = 0; x < width; ++x) {
      if (transparent[static_cast<std::size_t>(y) * width + x]) row[x / 8] |= static_cast<char>(0x80 >> (x % 8));
    }
    s.rows += row;
  }
  return Dib(s);
}

namespace {

ByteBuffer PcxHeader(int version, int bits, int width, int height, int bytesPerLine) {
  ByteBuffer out(128, '\0');
  out[0] = 0x0A;
  out[1] = static_cast<char>(version);
  out[2] = 1;
  out[3] = static_cast<char>(bits);
  // The header stores the last column and row, not the size, low byte first; the first ones stay
  // 0.
  out[8] = static_cast<char>((width - 1) & 0xFF);
  out[9] = static_cast<char>((width - 1) >> 8);
  out[10] = static_cast<char>((height - 1) & 0xFF);
  out[11] = static_cast<char>((height - 1) >> 8);
  out[65] = 1;
  out[66] = static_cast<char>(bytesPerLine & 0xFF);
  out[67] = static_cast<char>(bytesPerLine >> 8);
  return out;
}

// Every byte as a run of one (0xC1 prefix), so that values of 0xC0 and up
// are stored correctly and the run-length path is always taken.
void AppendRuns(ByteBuffer& out, const ByteBuffer& raw) {
  for (char c : raw) {
    out.push_back(static_cast<char>(0xC1));
    out.push_back(c);
  }
}

}  // namespace

ByteBuffer Pcx256(int width, int height, const std::vector<std::uint8_t>& indexes,
                  const std::vector<std::uint32_t>& palette) {
  // Rounded up to an even count: 3 becomes 4, and the extra byte is written as 0.
  const int bytesPerLine = (width + 1) & ~1;
  ByteBuffer out = PcxHeader(5, 8, width, height, bytesPerLine);
  ByteBuffer raw;
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < bytesPerLine; ++x) {
      raw.push_back(x < width ? static_cast<char>(indexes[static_cast<std::size_t>(y) * width + x]) : '\0');
    }
  }
  AppendRuns(out, raw);
  // The marker and the 768 palette bytes are not run-length coded; missing colours become black.
  out.push_back(0x0C);
  for (int i = 0; i < 256; ++i) {
    const std::uint32_t c = i < static_cast<int>(palette.size()) ? palette[i] : 0;
    out.push_back(static_cast<char>(c >> 16));
    out.push_back(static_cast<char>(c >> 8));
    out.push_back(static_cast<char>(c));
  }
  return out;
}

ByteBuffer Pcx24(int width, int height, const std::vector<std::uint32_t>& colours) {
  const int bytesPerLine = (width + 1) & ~1;
  ByteBuffer out = PcxHeader(5, 8, width, height, bytesPerLine);
  out[65] = 3;
  ByteBuffer raw;
  for (int y = 0; y < height; ++y) {
    // Each row stores its whole red line, then green, then blue.
    for (int shift : {16, 8, 0}) {
      for (int x = 0; x < bytesPerLine; ++x) {
        raw.push_back(x < width ? static_cast<char>(colours[static_cast<std::size_t>(y) * width + x] >> shift) : '\0');
      }
    }
  }
  AppendRuns(out, raw);
  return out;
}

ByteBuffer PcxMono(int width, int height, const std::vector<bool>& white) {
  // Whole 16-bit units: 10 pixels take 2 bytes, 17 take 4.
  const int bytesPerLine = ((width + 15) / 16) * 2;
  ByteBuffer out = PcxHeader(3, 1, width, height, bytesPerLine);
  ByteBuffer raw;
  for (int y = 0; y < height; ++y) {
    ByteBuffer row(static_cast<std::size_t>(bytesPerLine), '\0');
    for (int x = 0; x < width; ++x) {
      if (white[static_cast<std::size_t>(y) * width + x]) row[x / 8] |= static_cast<char>(0x80 >> (x % 8));
    }
    raw += row;
  }
  AppendRuns(out, raw);
  return out;
}

ByteBuffer SmallPng() {
  static constexpr char kBytes[] =
      "\x89\x50\x4E\x47\x0D\x0A\x1A\x0A\x00\x00\x00\x0D\x49\x48\x44\x52\x00\x00\x00\x03\x00\x00\x00\x02"
      "\x08\x02\x00\x00\x00\x12\x16\xF1\x4D\x00\x00\x00\x13\x49\x44\x41\x54\x08\x99\x63\x64\x64\x62\x86"
      "\x00\x16\x4E\x4E\x4E\x08\x0B\x00\x02\xC4\x00\x4B\xFB\x42\x08\x8B\x00\x00\x00\x00\x49\x45\x4E\x44"
      "\xAE\x42\x60\x82";
  // The explicit length keeps the zero bytes inside the data; minus 1 drops the literal's
  // terminator.
  return ByteBuffer(kBytes, sizeof kBytes - 1);
}

}  // namespace sfx::test
