// libjpeg reports errors through error_exit, which by default ends the
// process. Ours longjmps back into one of the two small functions below,
// which own no C++ objects; the pixels live in the caller, which the jump
// never crosses. A file that ends early is only a warning to libjpeg (it
// pads the picture with grey); here it is a damaged file and gives nothing.
#include <cstdio>  // jpeglib.h needs FILE and size_t first
#include <jerror.h>
#include <jpeglib.h>

#include <csetjmp>

#include "ui/picture_decoders.h"

namespace sfx::ui {

namespace {

struct ErrorManager {
  jpeg_error_mgr base;
  std::jmp_buf jump;
};

[[noreturn]] void OnError(j_common_ptr cinfo) {
  std::longjmp(reinterpret_cast<ErrorManager*>(cinfo->err)->jump, 1);
}

// A progressive file may hold any number of scans, each a pass over every
// coefficient of the picture: thousands of empty scans in a small file would
// keep the window busy for many seconds. Real encoders write about ten.
constexpr int kMaxScans = 100;

void OnProgress(j_common_ptr cinfo) {
  auto* d = reinterpret_cast<j_decompress_ptr>(cinfo);
  if (d->is_decompressor && d->input_scan_number > kMaxScans) OnError(cinfo);
}

void OnMessage(j_common_ptr cinfo, int level) {
  if (level < 0 && cinfo->err->msg_code == JWRN_JPEG_EOF) OnError(cinfo);
}

bool ReadHeader(jpeg_decompress_struct* cinfo, ErrorManager* err, jpeg_progress_mgr* progress,
                const unsigned char* data, unsigned long size) {
  if (setjmp(err->jump)) return false;
  jpeg_create_decompress(cinfo);
  cinfo->progress = progress;  // creating the decompressor clears it
  jpeg_mem_src(cinfo, data, size);
  if (jpeg_read_header(cinfo, TRUE) != JPEG_HEADER_OK) return false;
  switch (cinfo->jpeg_color_space) {
    case JCS_CMYK:
    case JCS_YCCK: cinfo->out_color_space = JCS_CMYK; break;
    default: cinfo->out_color_space = JCS_RGB; break;
  }
  return true;
}

// Fills `out` (width * height words) row by row. Adobe writes CMYK inverted,
// which is what libjpeg hands back for both CMYK and YCCK files from it; the
// colour is then simply each of C, M, Y scaled by K.
bool ReadPixels(jpeg_decompress_struct* cinfo, ErrorManager* err, std::uint32_t* out,
                unsigned char* row, unsigned width, unsigned height) {
  if (setjmp(err->jump)) return false;
  jpeg_start_decompress(cinfo);
  if (cinfo->output_width != width || cinfo->output_height != height) return false;
  const bool cmyk = cinfo->out_color_space == JCS_CMYK;
  const bool inverted = cinfo->saw_Adobe_marker;
  while (cinfo->output_scanline < height) {
    std::uint32_t* dst = out + static_cast<std::size_t>(cinfo->output_scanline) * width;
    JSAMPROW rows[1] = {row};
    if (jpeg_read_scanlines(cinfo, rows, 1) != 1) return false;
    for (unsigned x = 0; x < width; ++x) {
      if (cmyk) {
        unsigned c = row[x * 4], m = row[x * 4 + 1], y = row[x * 4 + 2], k = row[x * 4 + 3];
        if (!inverted) c = 255 - c, m = 255 - m, y = 255 - y, k = 255 - k;
        dst[x] = Argb(0xFF, c * k / 255, m * k / 255, y * k / 255);
      } else {
        dst[x] = Argb(0xFF, row[x * 3], row[x * 3 + 1], row[x * 3 + 2]);
      }
    }
  }
  jpeg_finish_decompress(cinfo);
  return true;
}

}  // namespace

std::optional<Picture> DecodeJpeg(ByteView file) {
  if (file.size() < 2) return std::nullopt;
  jpeg_decompress_struct cinfo{};
  ErrorManager err{};
  cinfo.err = jpeg_std_error(&err.base);
  err.base.error_exit = OnError;
  err.base.emit_message = OnMessage;
  jpeg_progress_mgr progress{};
  progress.progress_monitor = OnProgress;

  std::optional<Picture> result;
  const auto* data = reinterpret_cast<const unsigned char*>(file.data());
  if (ReadHeader(&cinfo, &err, &progress, data, static_cast<unsigned long>(file.size())) &&
      AcceptableSize(cinfo.image_width, cinfo.image_height)) {
    Picture picture = MakePicture(PictureKind::kBitmap, static_cast<int>(cinfo.image_width),
                                  static_cast<int>(cinfo.image_height));
    std::vector<unsigned char> row(static_cast<std::size_t>(cinfo.image_width) * 4);
    if (ReadPixels(&cinfo, &err, picture.pixels.data(), row.data(), cinfo.image_width,
                   cinfo.image_height)) {
      result = std::move(picture);
    }
  }
  jpeg_destroy_decompress(&cinfo);
  return result;
}

}  // namespace sfx::ui
