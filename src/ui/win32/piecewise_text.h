#pragma once
// The display box's text when it is too long to lay out at once: the first
// piece goes in when the text is set, the others one per call to
// AddNextPiece, which the window makes from a timer, so that the window
// shows at once and answers the user between pieces. Texts of ordinary
// length go in whole, as they always did.
#include <windows.h>

#include <string>

#include "ui/win32/standard_controls.h"

namespace sfx::ui::win32 {

class PiecewiseText {
 public:
  // The wrapping of a long text is the box's own, found with a rule that
  // looks only near the place in question (see the source).
  // Replaces the box's text; true when pieces are left to add.
  bool Set(const EditBox& box, std::wstring text);
  // Appends the next piece at the end, keeping what the reader sees: the
  // first visible line and the selection. True while pieces are left.
  bool AddNextPiece(const EditBox& box);
  // The text as set, whether or not all of it is in the box yet; nullptr
  // when the box holds an ordinary text (read it from the box).
  const std::wstring* Whole() const { return pieces_ ? &text_ : nullptr; }
  // The box emptied of a long text before it is moved or resized, which
  // would make it lay the text out again at once; Set puts it back.
  std::wstring TakeOut(const EditBox& box);

 private:
  void UseNearbyBreaks(const EditBox& box, bool nearby);

  std::wstring text_;
  bool nearbyBreaks_ = false;
  std::size_t inBox_ = 0;
  bool pieces_ = false;
};

}  // namespace sfx::ui::win32
