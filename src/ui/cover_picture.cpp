#include "ui/cover_picture.h"

#include "ui/decode_picture.h"

namespace sfx::ui {

CoverPicture::CoverPicture() : decoder_(DecodePicture) {}

CoverPicture::CoverPicture(Decoder decoder) : decoder_(std::move(decoder)) {}

void CoverPicture::Set(ByteView bytes) {
  bytes_.assign(bytes);
  picture_.reset();
}

const Picture* CoverPicture::Get() {
  if (!picture_ && !bytes_.empty()) {
    picture_ = decoder_(bytes_);
    // Kept or not, the bytes are not needed again: the picture is, or the
    // bytes gave none and must not be tried on the next paint.
    bytes_.clear();
    bytes_.shrink_to_fit();
  }
  return picture_ ? &*picture_ : nullptr;
}

}  // namespace sfx::ui
