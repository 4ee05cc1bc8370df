// libpng reports write errors by longjmp; the jump lands in WriteRows, which
// owns no C++ objects.
#include "ui/png_writer.h"

#include <png.h>

#include <csetjmp>
#include <cstdio>

namespace sfx::ui {

namespace {

void OnError(png_structp png, png_const_charp) { png_longjmp(png, 1); }
void OnWarning(png_structp, png_const_charp) {}

// Appending to a string cannot fail short of running out of memory, which
// ends the program anyway.
void AppendToString(png_structp png, png_bytep data, png_size_t length) {
  static_cast<std::string*>(png_get_io_ptr(png))->append(reinterpret_cast<const char*>(data), length);
}
void NoFlush(png_structp) {}

bool WriteRows(png_structp png, png_infop info, std::string* out, png_bytepp rows, int width, int height) {
  if (setjmp(png_jmpbuf(png))) return false;
  png_set_write_fn(png, out, AppendToString, NoFlush);
  png_set_IHDR(png, info, width, height, 8, PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE,
               PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
  png_write_info(png, info);
  png_set_filler(png, 0, PNG_FILLER_AFTER);  // drop the fourth byte of every pixel
  png_set_bgr(png);
  png_write_image(png, rows);
  png_write_end(png, nullptr);
  return true;
}

}  // namespace

bool EncodeRgbPng(const std::vector<std::uint32_t>& pixels, int width, int height, std::string* out) {
  if (width <= 0 || height <= 0 || pixels.size() != static_cast<std::size_t>(width) * height) {
    return false;
  }
  out->clear();
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, OnError, OnWarning);
  png_infop info = png != nullptr ? png_create_info_struct(png) : nullptr;
  std::vector<png_bytep> rows(static_cast<std::size_t>(height));
  for (int y = 0; y < height; ++y) {
    // libpng only reads the rows it is given.
    rows[y] = reinterpret_cast<png_bytep>(const_cast<std::uint32_t*>(&pixels[static_cast<std::size_t>(y) * width]));
  }
  const bool written = info != nullptr && WriteRows(png, info, out, rows.data(), width, height);
  png_destroy_write_struct(&png, &info);
  return written;
}

bool WriteRgbPng(const std::string& path, const std::vector<std::uint32_t>& pixels, int width,
                 int height) {
  std::string bytes;
  if (!EncodeRgbPng(pixels, width, height, &bytes)) return false;
  std::FILE* file = std::fopen(path.c_str(), "wb");
  if (file == nullptr) return false;
  const bool written = std::fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size();
  const bool closed = std::fclose(file) == 0;
  if (!(written && closed)) std::remove(path.c_str());
  return written && closed;
}

}  // namespace sfx::ui
