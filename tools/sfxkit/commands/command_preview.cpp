// sfxkit preview: the installer's cover canvas as a PNG, painted by the same
// code the installer paints with, so publishers see their cover before they
// ship it.
#include <CLI/CLI.hpp>

#include <cstdio>
#include <memory>
#include <optional>
#include <string>

#include "commands.h"
#include "console.h"
#include "installer_file.h"
#include "atomic_file.h"
#include "mapped_file.h"
#include "output_checks.h"
#include "prepack_checks.h"
#include "ui/cover_picture.h"
#include "ui/picture_drawing.h"
#include "ui/png_writer.h"

namespace sfx::packer {
namespace {

using ui::ComposeTiled;
using ui::CoverPicture;
using ui::EncodeRgbPng;
using ui::kCoverHeight;
using ui::kCoverWidth;
using ui::kDefaultButtonFace;
using ui::Picture;
using ui::PixelRect;
using ui::Rgb;

struct PreviewRequest {
  std::string installer;
  std::string cover;
  std::string output;
  std::vector<int> background = {kDefaultButtonFace.r, kDefaultButtonFace.g, kDefaultButtonFace.b};
};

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
  std::string png;
  std::string error;
  if (!EncodeRgbPng(pixels, kCoverWidth, kCoverHeight, &png))
    return Refuse(Failure::Io("preview: the canvas cannot be encoded as PNG"));
  if (!WriteFileAtomically(output, {ByteView(png)}, false, &error))
    return Refuse(Failure::Io("preview: " + error, output));
  if (picture == nullptr && (given || !coverBytes.empty())) {
    // Said as build says it: a cover too large names its size and the limit.
    Findings found;
    CheckCover(what, coverBytes, found);
    const std::string why = found.errors.empty() ? what + ": not a picture the installer can show" : found.errors.front();
    std::fprintf(stderr, "sfxkit: %s; its cover canvas stays plain\n", why.c_str());
    return ExitCode(FailureKind::kDamaged);
  }
  return kExitOk;
}

int Preview(const PreviewRequest& r) {
  if (r.cover.empty() == r.installer.empty())
    return Refuse("preview: give one installer, or --cover FILE (see sfxkit preview --help)");
  const Rgb background{static_cast<std::uint8_t>(r.background[0]), static_cast<std::uint8_t>(r.background[1]),
                       static_cast<std::uint8_t>(r.background[2])};
  if (auto refused = CheckOutput(r.output, "-o", {{"--cover", r.cover}, {"INSTALLER", r.installer}}, "cover.png"))
    return Refuse(*refused);
  Failure failure;
  if (!r.cover.empty()) {
    const MappedFile cover = MappedFile::Open(r.cover, &failure);
    if (!cover.ok()) return Refuse(failure);
    return Render(cover.bytes(), r.cover, background, r.output, true);
  }
  const auto installer = OpenInstaller(r.installer, &failure);
  if (!installer) return Refuse(failure);
  // A refused package never gets a canvas.
  const auto settings = LoadOrShowRefusal(*installer);
  if (!settings) return ExitCode(FailureKind::kDamaged);
  return Render(settings->cover, "the installer's cover", background, r.output, false);
}

}  // namespace

const Command kPreviewCommand = {
    "preview", "paint the cover canvas as the installer shows it, as PNG",
    "Paints the installer's 94 x 300 cover canvas as the installer shows it: the picture tiled from the\n"
    "top-left corner, PNG transparency blended onto the background, icons drawn with their mask. Exit 1\n"
    "when the cover is not a picture the installer can show (the canvas then stays plain) or the\n"
    "installer would refuse its package.",
    [](CLI::App& sub) -> Runner {
      auto r = std::make_shared<PreviewRequest>();
      sub.add_option("INSTALLER", r->installer, "the installer whose cover to paint");
      sub.add_option("--cover", r->cover, "a cover picture file, instead of an installer")->type_name("FILE");
      sub.add_option("-o,--output", r->output, "where to write the canvas")->required()->type_name("OUT.png");
      sub.add_option("--background", r->background, "the canvas colour; default 240,240,240, Windows' button face")
          ->type_name("R,G,B")
          ->delimiter(',')
          ->expected(3)
          ->check(CLI::Range(0, 255));
      return [r] { return Preview(*r); };
    }};

}  // namespace sfx::packer
