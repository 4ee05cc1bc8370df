/*
 * Turns the first image of a GIF held in memory into an opaque picture. DecodeGif gives giflib a
 * cursor over the bytes and walks the records, skipping extensions until an image descriptor
 * comes; that image is decoded and the rest of the file is left unread. The descriptor has to be
 * read before ReadImage runs, which takes place, size and palette from the giflib handle. A giflib
 * error gives no picture, not a partial one.
 */
#include <gif_lib.h>

#include <algorithm>
#include <cstring>
#include <memory>

#include "ui/picture_decoders.h"

namespace sfx::ui {

namespace {

struct MemoryReader {
  const GifByteType* data;
  std::size_t size;
  std::size_t at;
};

int ReadFromMemory(GifFileType* gif, GifByteType* out, int length) {
  auto* r = static_cast<MemoryReader*>(gif->UserData);
  if (length < 0) return 0;
  // Clamping to what is left keeps `at` from passing `size`, so the subtraction cannot wrap: with
  // 10 bytes left, a request for 16 copies 10.
  const std::size_t n = std::min(static_cast<std::size_t>(length), r->size - r->at);
  std::memcpy(out, r->data + r->at, n);
  r->at += n;
  return static_cast<int>(n);  // a short read makes giflib fail the call
}

// Deleter for the unique_ptr in DecodeGif, so every early return closes the handle; the close
// error is dropped because the result is already settled.
struct GifCloser {
  void operator()(GifFileType* gif) const {
    int error = 0;
    DGifCloseFile(gif, &error);
  }
};

// Reads an extension to its end, a null block, so that the next record type is read from the right
// place. The contents are ignored, so a transparent index is drawn in its palette colour.
bool SkipExtension(GifFileType* gif) {
  int code = 0;
  GifByteType* block = nullptr;
  if (DGifGetExtension(gif, &code, &block) == GIF_ERROR) return false;
  while (block != nullptr) {
    if (DGifGetExtensionNext(gif, &block) == GIF_ERROR) return false;
  }
  return true;
}

// Decodes the current image into `out` at its place on the screen; parts of
// the image outside the screen are read and dropped.
bool ReadImage(GifFileType* gif, Picture& out) {
  const GifImageDesc& d = gif->Image;
  // The image's own palette takes precedence over the screen's; with neither, there are no colours
  // to draw with.
  const ColorMapObject* map = d.ColorMap != nullptr ? d.ColorMap : gif->SColorMap;
  if (map == nullptr || d.Width <= 0 || d.Height <= 0 || !AcceptableSize(d.Width, d.Height)) return false;
  std::vector<GifPixelType> line(static_cast<std::size_t>(d.Width));
  auto store = [&](int row) {
    const int y = d.Top + row;
    if (y < 0 || y >= out.height) return;
    for (int i = 0; i < d.Width; ++i) {
      const int x = d.Left + i;
      if (x < 0 || x >= out.width) continue;
      const int index = line[static_cast<std::size_t>(i)];
      std::uint32_t p = kOpaque;  // an index past the palette shows black
      if (index < map->ColorCount) {
        const GifColorType& c = map->Colors[index];
        p = Argb(0xFF, c.Red, c.Green, c.Blue);
      }
      out.pixels[static_cast<std::size_t>(y) * out.width + x] = p;
    }
  };
  // Interlaced rows arrive in four passes: for 10 rows the order is 0, 8, then 4, then 2, 6, then
  // 1, 3, 5, 7, 9.
  if (d.Interlace) {
    static constexpr int kStart[] = {0, 4, 2, 1}, kStep[] = {8, 8, 4, 2};
    for (int pass = 0; pass < 4; ++pass) {
      for (int row = kStart[pass]; row < d.Height; row += kStep[pass]) {
        if (DGifGetLine(gif, line.data(), d.Width) == GIF_ERROR) return false;
        store(row);
      }
    }
  } else {
    for (int row = 0; row < d.Height; ++row) {
      if (DGifGetLine(gif, line.data(), d.Width) == GIF_ERROR) return false;
      store(row);
    }
  }
  return true;
}

}  // namespace

std::optional<Picture> DecodeGif(ByteView file) {
  // Declared before `gif` so that it outlives the handle that points to it.
  MemoryReader reader{reinterpret_cast<const GifByteType*>(file.data()), file.size(), 0};
  int error = 0;
  std::unique_ptr<GifFileType, GifCloser> gif(DGifOpen(&reader, ReadFromMemory, &error));
  if (!gif) return std::nullopt;
  for (;;) {
    GifRecordType type = UNDEFINED_RECORD_TYPE;
    if (DGifGetRecordType(gif.get(), &type) == GIF_ERROR) return std::nullopt;
    if (type == EXTENSION_RECORD_TYPE) {
      if (!SkipExtension(gif.get())) return std::nullopt;
      continue;
    }
    if (type != IMAGE_DESC_RECORD_TYPE) return std::nullopt;  // no image before the end
    if (DGifGetImageDesc(gif.get()) == GIF_ERROR) return std::nullopt;
    const GifImageDesc& d = gif->Image;
    // The bitmap is the logical screen; a screen that cannot hold the first
    // image grows to hold it.
    const std::int64_t width = std::max<std::int64_t>(gif->SWidth, std::int64_t{d.Left} + d.Width);
    // A screen 100 high with an image 20 high at top 90 becomes 110 high.
    const std::int64_t height = std::max<std::int64_t>(gif->SHeight, std::int64_t{d.Top} + d.Height);
    if (!AcceptableSize(width, height)) return std::nullopt;
    // Shows wherever the image does not cover the screen; black when there is no usable palette
    // entry.
    std::uint32_t background = kOpaque;
    if (gif->SColorMap != nullptr && gif->SBackGroundColor < gif->SColorMap->ColorCount) {
      const GifColorType& c = gif->SColorMap->Colors[gif->SBackGroundColor];
      background = Argb(0xFF, c.Red, c.Green, c.Blue);
    }
    Picture out = MakePicture(PictureKind::kBitmap, static_cast<int>(width), static_cast<int>(height),
                              background);
    if (!ReadImage(gif.get(), out)) return std::nullopt;
    return out;
  }
}

}  // namespace sfx::ui
