// sfxkit preview: the installer's cover canvas as a PNG, painted by the same
// code the installer paints with, so publishers see their cover before they
// ship it.
#include <cstdio>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>

#include "commands.h"
#include "ui/cover_picture.h"
#include "ui/picture_drawing.h"
#include "ui/png_writer.h"

namespace sfx::packer {

namespace {

constexpr const char* kUsage =
    "usage: sfxkit preview --cover FILE -o OUT.png [--background R,G,B]\n"
    "\n"
    "Paints the installer's 94 x 300 cover canvas as the installer shows it:\n"
    "the picture tiled from the top-left corner, PNG transparency blended onto\n"
    "the background (the button-face colour, 240,240,240 unless given), a\n"
    "file the installer cannot show leaving the canvas plain (exit code 1).\n";

struct PreviewOptions {
  std::string cover;
  std::string output;
  Rgb background = kDefaultButtonFace;
};

std::optional<Rgb> ParseRgb(const std::string& text) {
  int r = -1, g = -1, b = -1;
  char end = 0;
  if (std::sscanf(text.c_str(), "%d,%d,%d%c", &r, &g, &b, &end) != 3) return std::nullopt;
  if (r < 0 || r > 255 || g < 0 || g > 255 || b < 0 || b > 255) return std::nullopt;
  return Rgb{static_cast<std::uint8_t>(r), static_cast<std::uint8_t>(g), static_cast<std::uint8_t>(b)};
}

// nullopt after printing why, for a usage error.
std::optional<PreviewOptions> ParseArgs(const Args& args) {
  PreviewOptions o;
  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string& a = args[i];
    const bool hasValue = i + 1 < args.size();
    if ((a == "--cover" || a == "-o" || a == "--output" || a == "--background") && !hasValue) {
      std::fprintf(stderr, "sfxkit preview: %s needs a value\n", a.c_str());
      return std::nullopt;
    }
    if (a == "--cover") {
      o.cover = args[++i];
    } else if (a == "-o" || a == "--output") {
      o.output = args[++i];
    } else if (a == "--background") {
      const auto rgb = ParseRgb(args[++i]);
      if (!rgb) {
        std::fprintf(stderr, "sfxkit preview: --background wants R,G,B with each 0-255, not '%s'\n",
                     args[i].c_str());
        return std::nullopt;
      }
      o.background = *rgb;
    } else {
      std::fprintf(stderr, "sfxkit preview: unexpected argument '%s'\n", a.c_str());
      return std::nullopt;
    }
  }
  if (o.cover.empty() || o.output.empty()) {
    std::fputs(kUsage, stderr);
    return std::nullopt;
  }
  return o;
}

std::optional<ByteBuffer> ReadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return std::nullopt;
  ByteBuffer bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  if (in.bad()) return std::nullopt;
  return bytes;
}

}  // namespace

int CommandPreview(const Args& args) {
  if (!args.empty() && (args[0] == "--help" || args[0] == "-h")) {
    std::fputs(kUsage, stdout);
    return 0;
  }
  const auto options = ParseArgs(args);
  if (!options) return 2;
  const auto bytes = ReadFile(options->cover);
  if (!bytes) {
    std::fprintf(stderr, "sfxkit preview: cannot read %s\n", options->cover.c_str());
    return 2;
  }
  CoverPicture cover;
  cover.Set(*bytes);
  const Picture* picture = cover.Get();
  const auto pixels = ComposeTiled(picture, kCoverWidth, kCoverHeight, options->background,
                                   PixelRect{0, 0, kCoverWidth, kCoverHeight});
  if (!WriteRgbPng(options->output, pixels, kCoverWidth, kCoverHeight)) {
    std::fprintf(stderr, "sfxkit preview: cannot write %s\n", options->output.c_str());
    return 2;
  }
  if (picture == nullptr) {
    std::fprintf(stderr,
                 "sfxkit preview: %s is not a picture the installer can show (BMP, JPEG, PNG, GIF, "
                 "ICO, CUR or PCX, undamaged); its canvas stays plain\n",
                 options->cover.c_str());
    return 1;
  }
  return 0;
}

}  // namespace sfx::packer
