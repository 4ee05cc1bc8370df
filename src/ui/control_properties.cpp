/*
 * Maps a property number on a given control to the slot that holds its value, and reads the
 * loosely typed values written there. SlotOf answers the properties common to all controls first
 * and looks the others up by kind in a table. The As functions never fail: a value of an
 * unsuitable type gives false, 0, empty text or no bytes.
 */
#include "ui/control_properties.h"

namespace sfx::ui {
namespace {

// The properties a kind has beyond the common ones.
struct KindProperty {
  ControlKind kind;
  Property property;
  PropertySlot slot;
};

// A pair missing here ends as PropertySlot::kNone. The same slot may serve several kinds, as kText
// does for window, edit box and button.
constexpr KindProperty kKindProperties[] = {
    {ControlKind::kWindow, Property::kCaption, PropertySlot::kText},
    {ControlKind::kWindow, Property::kIcon, PropertySlot::kIcon},
    {ControlKind::kEditBox, Property::kText, PropertySlot::kText},
    {ControlKind::kButton, Property::kButtonCaption, PropertySlot::kText},
    {ControlKind::kCanvas, Property::kBackgroundPicture, PropertySlot::kPicture},
    {ControlKind::kHyperlink, Property::kWebAddress, PropertySlot::kWebAddress},
    {ControlKind::kProgressBar, Property::kPosition, PropertySlot::kProgress},
};

}  // namespace

PropertySlot SlotOf(Control control, Property property) {
  switch (property) {
    case Property::kLeft: return PropertySlot::kLeft;
    case Property::kTop: return PropertySlot::kTop;
    case Property::kWidth: return PropertySlot::kWidth;
    case Property::kHeight: return PropertySlot::kHeight;
    case Property::kTag: return PropertySlot::kTag;
    case Property::kVisible: return PropertySlot::kVisible;
    case Property::kDisabled: return PropertySlot::kDisabled;
    default: break;
  }
  // A control without a design entry is taken to be the window itself.
  const ControlDesign* design = DesignOf(control);
  const ControlKind kind = design ? design->kind : ControlKind::kWindow;
  for (const KindProperty& k : kKindProperties) {
    if (k.kind == kind && k.property == property) return k.slot;
  }
  return PropertySlot::kNone;
}

bool AsTruth(const PropertyValue& v) {
  if (const auto* b = std::get_if<bool>(&v)) return *b;
  if (const auto* n = std::get_if<std::int32_t>(&v)) return *n != 0;
  return false;
}

std::int32_t AsNumber(const PropertyValue& v) {
  if (const auto* n = std::get_if<std::int32_t>(&v)) return *n;
  if (const auto* b = std::get_if<bool>(&v)) return *b ? 1 : 0;
  return 0;
}

AnsiText AsText(const PropertyValue& v) {
  const auto* t = std::get_if<AnsiText>(&v);
  return t ? *t : AnsiText();
}

// The result is a view, not a copy, so the bytes behind the value must outlive its use.
ByteView AsBytes(const PropertyValue& v) {
  const auto* p = std::get_if<PictureBytes>(&v);
  return p ? p->bytes : ByteView();
}

}  // namespace sfx::ui
