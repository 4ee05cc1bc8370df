// libpng reports errors by longjmp. The jumps land in the two small functions
// below, which own no C++ objects, so nothing is skipped on the way out; the
// pixels live in the caller, which the jump never crosses.
#include <png.h>

#include <csetjmp>
#include <cstdlib>
#include <cstring>

#include "ui/picture_decoders.h"

namespace sfx::ui {

namespace {

// After its last row libpng inflates whatever compressed data is left, to
// check that the stream ends there; a small file can hold gigabytes of such
// data. So the bytes libpng may still take once the last row is under way
// are bounded: enough for one row's data, a pair of its 8 KiB reads and the
// chunk headers between them; more is refused as damage.
struct MemoryReader {
  const unsigned char* data;
  std::size_t size;
  std::size_t at;
  bool readingRows = false;
  png_uint_32 rowsDone = 0;
  png_uint_32 rowsBeforeLast = 0;
  std::size_t lastRowBudget = 0;
};

void OnRowDone(png_structp png, png_uint_32, int) { ++static_cast<MemoryReader*>(png_get_io_ptr(png))->rowsDone; }

void ReadFromMemory(png_structp png, png_bytep out, png_size_t length) {
  auto* r = static_cast<MemoryReader*>(png_get_io_ptr(png));
  if (length > r->size - r->at) png_error(png, "truncated");
  if (r->readingRows && r->rowsDone >= r->rowsBeforeLast) {
    if (length > r->lastRowBudget) png_error(png, "more image data than the image needs");
    r->lastRowBudget -= length;
  }
  std::memcpy(out, r->data + r->at, length);
  r->at += length;
}

void OnError(png_structp png, png_const_charp) { png_longjmp(png, 1); }

// libpng sizes some buffers from a chunk's length field and clears them, so a
// 57-byte file could make it allocate and clear a gigabyte. No buffer that a
// cover needs comes near this; refused ones fail like any other allocation.
constexpr png_alloc_size_t kMaxAllocation = 16u << 20;

png_voidp Allocate(png_structp, png_alloc_size_t size) {
  return size <= kMaxAllocation ? std::malloc(size) : nullptr;
}
void Release(png_structp, png_voidp p) { std::free(p); }
void OnWarning(png_structp, png_const_charp) {}

// Reads the header and sets the transformations that give 8-bit RGBA.
bool ReadHeader(png_structp png, png_infop info, png_uint_32* width, png_uint_32* height) {
  if (setjmp(png_jmpbuf(png))) return false;
  png_set_user_limits(png, kMaxPictureSide, kMaxPictureSide);
  png_set_chunk_malloc_max(png, kMaxAllocation);
  png_read_info(png, info);
  *width = png_get_image_width(png, info);
  *height = png_get_image_height(png, info);
  const int colourType = png_get_color_type(png, info);
  png_set_expand(png);  // palette to RGB, grey below 8 bits to 8, tRNS to alpha
  png_set_scale_16(png);  // 16-bit channels rounded to 8, not cut
  if (colourType == PNG_COLOR_TYPE_GRAY || colourType == PNG_COLOR_TYPE_GRAY_ALPHA) {
    png_set_gray_to_rgb(png);
  }
  png_set_filler(png, 0xFF, PNG_FILLER_AFTER);  // no-op when alpha is already there
  png_set_bgr(png);  // B, G, R, A in memory: the picture's 0xAARRGGBB words
  png_set_interlace_handling(png);
  png_read_update_info(png, info);
  return png_get_rowbytes(png, info) == static_cast<std::size_t>(*width) * 4;
}

// Nothing after the image is read: the chunks that follow hold nothing the
// cover shows, and reading to the end would inflate whatever compressed data
// follows the last row, however much it is (a small file can hold
// gigabytes of it). Inflating stops with the image's own bytes.
bool ReadPixels(png_structp png, png_bytepp rows) {
  if (setjmp(png_jmpbuf(png))) return false;
  png_read_image(png, rows);
  return true;
}

}  // namespace

std::optional<Picture> DecodePng(ByteView file) {
  if (file.size() < 8 || png_sig_cmp(reinterpret_cast<png_const_bytep>(file.data()), 0, 8) != 0) {
    return std::nullopt;
  }
  png_structp png = png_create_read_struct_2(PNG_LIBPNG_VER_STRING, nullptr, OnError, OnWarning,
                                              nullptr, Allocate, Release);
  if (png == nullptr) return std::nullopt;
  png_infop info = png_create_info_struct(png);
  if (info == nullptr) {
    png_destroy_read_struct(&png, nullptr, nullptr);
    return std::nullopt;
  }
  MemoryReader reader{reinterpret_cast<const unsigned char*>(file.data()), file.size(), 0};
  png_set_read_fn(png, &reader, ReadFromMemory);

  std::optional<Picture> result;
  png_uint_32 width = 0, height = 0;
  if (ReadHeader(png, info, &width, &height) && AcceptableSize(width, height)) {
    Picture picture = MakePicture(PictureKind::kAlpha, static_cast<int>(width), static_cast<int>(height));
    // Rows libpng hands over, over all passes of an interlaced picture.
    png_uint_32 handed = height;
    if (png_get_interlace_type(png, info) == PNG_INTERLACE_ADAM7) {
      handed = 0;
      for (int pass = 0; pass < 7; ++pass) {
        if (PNG_PASS_COLS(width, pass) > 0) handed += PNG_PASS_ROWS(height, pass);
      }
    }
    reader.rowsBeforeLast = handed > 0 ? handed - 1 : 0;
    reader.lastRowBudget = 32 * 1024 + 2 * (static_cast<std::size_t>(width) * 8 + 1);
    reader.readingRows = true;
    png_set_read_status_fn(png, OnRowDone);
    std::vector<png_bytep> rows(height);
    for (png_uint_32 y = 0; y < height; ++y) {
      rows[y] = reinterpret_cast<png_bytep>(&picture.pixels[static_cast<std::size_t>(y) * width]);
    }
    if (ReadPixels(png, rows.data())) result = std::move(picture);
  }
  png_destroy_read_struct(&png, &info, nullptr);
  return result;
}

}  // namespace sfx::ui
