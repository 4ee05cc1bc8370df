#pragma once
// The cover canvas's picture: the bytes it was given, and the picture decoded
// from them the first time the canvas paints. Decoding happens at most once
// per setting; bytes that give no picture are dropped, so that later paints
// do not try again and the canvas shows its plain background.
#include <functional>
#include <optional>

#include "ui/picture.h"

namespace sfx::ui {

// The cover canvas of the installer window, and the button-face colour it
// shows on a default Windows.
inline constexpr int kCoverWidth = 94;
inline constexpr int kCoverHeight = 300;
inline constexpr Rgb kDefaultButtonFace{240, 240, 240};

class CoverPicture {
 public:
  using Decoder = std::function<std::optional<Picture>(ByteView)>;

  CoverPicture();  // decodes with DecodePicture
  explicit CoverPicture(Decoder decoder);

  // Keeps the bytes and drops the picture decoded from earlier bytes. The
  // caller then asks the canvas to repaint.
  void Set(ByteView bytes);

  // The picture to paint, decoding the kept bytes if that has not been done
  // yet; nullptr when there is none.
  const Picture* Get();


 private:
  Decoder decoder_;
  ByteBuffer bytes_;
  std::optional<Picture> picture_;
};

}  // namespace sfx::ui
