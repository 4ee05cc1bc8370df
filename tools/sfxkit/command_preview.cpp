// sfxkit preview: the installer's cover canvas as a PNG, painted by the same
// code the installer paints with, so publishers see their cover before they
// ship it.
#include <cstdio>
#include <optional>
#include <string>

#include "commands.h"
#include "installer_file.h"
#include "mapped_file.h"
#include "options.h"
#include "ui/cover_picture.h"
#include "ui/picture_drawing.h"
#include "ui/png_writer.h"

namespace sfx::packer {

namespace {

const std::vector<OptionSpec> kPreviewOptions = {
    {"cover", "FILE", "a cover picture file, instead of an installer"},
    {"o", "OUT.png", "where to write the canvas (required)"},
    {"background", "R,G,B", "the canvas colour; default 240,240,240, Windows' button face"},
};

std::optional<Rgb> ParseRgb(const std::string& text) {
  int r = -1, g = -1, b = -1;
  char end = 0;
  if (std::sscanf(text.c_str(), "%d,%d,%d%c", &r, &g, &b, &end) != 3) return std::nullopt;
  if (r < 0 || r > 255 || g < 0 || g > 255 || b < 0 || b > 255) return std::nullopt;
  return Rgb{static_cast<std::uint8_t>(r), static_cast<std::uint8_t>(g), static_cast<std::uint8_t>(b)};
}

// Paints and writes the canvas. 0 when the cover showed (or there was none
// to show), 1 when cover bytes gave no picture and the canvas stays plain.
// `given`: the cover was named on the command line, so even an empty file is
// a cover that cannot be shown (an installer without a cover is not).
int Render(ByteView coverBytes, const std::string& what, Rgb background, const std::string& output, bool given) {
  CoverPicture cover;
  cover.Set(coverBytes);
  const Picture* picture = cover.Get();
  const auto pixels =
      ComposeTiled(picture, kCoverWidth, kCoverHeight, background, PixelRect{0, 0, kCoverWidth, kCoverHeight});
  if (!WriteRgbPng(output, pixels, kCoverWidth, kCoverHeight)) return Refuse("preview: cannot write " + output);
  if (picture == nullptr && (given || !coverBytes.empty())) {
    std::fprintf(stderr,
                 "sfxkit: %s is not a picture the installer can show (BMP, JPEG, PNG, GIF, ICO, CUR or PCX, "
                 "undamaged): its cover canvas stays plain\n",
                 what.c_str());
    return 1;
  }
  return 0;
}

}  // namespace

int CommandPreview(const Args& args) {
  const auto parsed = ParseOptions("preview", args, kPreviewOptions);
  if (!parsed) return 2;
  if (parsed->help) {
    PrintHelp("usage: sfxkit preview INSTALLER -o OUT.png [--background R,G,B]\n"
              "       sfxkit preview --cover FILE -o OUT.png [--background R,G,B]\n\n"
              "Paints the installer's 94 x 300 cover canvas as the installer shows it: the\n"
              "picture tiled from the top-left corner, PNG transparency blended onto the\n"
              "background, icons drawn with their mask. Exit 1 when the cover is not a\n"
              "picture the installer can show (the canvas then stays plain) or the\n"
              "installer would refuse its package.",
              kPreviewOptions);
    return 0;
  }
  const auto output = parsed->Get("o");
  if (!output) return Refuse("preview: give -o OUT.png (see sfxkit preview --help)");
  Rgb background = kDefaultButtonFace;
  if (const auto text = parsed->Get("background")) {
    const auto rgb = ParseRgb(*text);
    if (!rgb) return Refuse("preview: --background wants R,G,B, each 0-255, not '" + *text + "'");
    background = *rgb;
  }
  const auto coverPath = parsed->Get("cover");
  if (coverPath.has_value() == (parsed->positional.size() == 1) || parsed->positional.size() > 1) {
    return Refuse("preview: give one installer, or --cover FILE (see sfxkit preview --help)");
  }

  std::string error;
  if (coverPath) {
    const MappedFile cover = MappedFile::Open(*coverPath, &error);
    if (!cover.ok()) return Refuse("preview: " + error);
    return Render(cover.bytes(), *coverPath, background, *output, true);
  }
  const auto installer = OpenInstaller(parsed->positional[0], &error);
  if (!installer) return Refuse(error);
  // A refused package never gets a canvas.
  const auto settings = LoadOrShowRefusal(*installer);
  if (!settings) return 1;
  return Render(settings->cover, "the installer's cover", background, *output, false);
}

}  // namespace sfx::packer
