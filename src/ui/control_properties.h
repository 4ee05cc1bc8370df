#pragma once
// What each numbered property means on each kind of control, and how a
// written value is taken. The real window and the window double both
// dispatch by this, so a property means the same on both.
#include <cstdint>

#include "ui/installer_window.h"
#include "ui/window_design.h"

namespace sfx::ui {

// Where a property's value lives.
enum class PropertySlot {
  kNone,  // the kind does not have it: reads as empty text, writes are ignored
  kLeft,
  kTop,
  kWidth,
  kHeight,
  kTag,
  kVisible,
  kDisabled,
  kText,        // the window's caption, an edit box's text, a button's caption
  kPicture,     // the canvas's picture
  kIcon,        // the window's icon
  kWebAddress,  // the hyperlink's address
  kProgress,    // the progress bar's kept value
};

// The slot of `property` on `control`: positions, size, tag, visibility and
// the disabled state on every control; the rest by the control's kind.
PropertySlot SlotOf(Control control, Property property);

// Values are taken leniently: a truth may come as a number and a number as
// a truth; anything else reads as the empty value of its kind.
bool AsTruth(const PropertyValue& value);
std::int32_t AsNumber(const PropertyValue& value);
AnsiText AsText(const PropertyValue& value);
ByteView AsBytes(const PropertyValue& value);

}  // namespace sfx::ui
