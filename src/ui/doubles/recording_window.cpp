/*
 * Stands in for the installer window by keeping each control's state in memory and writing the
 * calls that change it to `calls` as text. The constructor fills the state from the window design.
 * SetProperty and GetProperty find the field through SlotOf, so a value written in one slot is
 * read back from the same field. MoveControl changes the rectangle directly and logs one entry for
 * all four edges.
 */
#include "ui/doubles/recording_window.h"

#include "ui/control_properties.h"

namespace sfx::ui {
namespace {

// Gives the value as it appears in the log. Picture bytes are logged by their count, which keeps
// entries short but makes two pictures of equal size look alike.
std::string Describe(const PropertyValue& value) {
  if (const auto* t = std::get_if<AnsiText>(&value)) return *t;
  if (const auto* n = std::get_if<std::int32_t>(&value)) return std::to_string(*n);
  if (const auto* b = std::get_if<bool>(&value)) return *b ? "true" : "false";
  std::string bytes = std::to_string(std::get<PictureBytes>(value).bytes.size());
  bytes.append(" bytes");
  return bytes;
}

// A dash marks an edge the caller did not give, which tells it apart from a 0.
std::string Edge(const std::optional<std::int32_t>& v) { return v ? std::to_string(*v) : "-"; }

}  // namespace

const char* ControlName(Control control) {
  switch (control) {
    case Control::窗口: return "窗口";
    case Control::超级链接框1: return "超级链接框1";
    case Control::ZIP压缩: return "ZIP压缩";
    case Control::进度条1: return "进度条1";
    case Control::标签2: return "标签2";
    case Control::按钮浏览: return "按钮浏览";
    case Control::编辑框路径: return "编辑框路径";
    case Control::标签1: return "标签1";
    case Control::图片框选择目录: return "图片框选择目录";
    case Control::画板版权图片: return "画板版权图片";
    case Control::按钮拒绝: return "按钮拒绝";
    case Control::按钮接受: return "按钮接受";
    case Control::编辑框显示内容: return "编辑框显示内容";
  }
  return "?";
}

// The window is placed first and by hand, centred on the screen size; the loop then copies
// position, visibility and text for each designed control.
RecordingWindow::RecordingWindow() {
  Of(Control::窗口).rect = {(screenWidth - kWindowWidth) / 2, (screenHeight - kWindowHeight) / 2, kWindowWidth,
                           kWindowHeight};
  for (const ControlDesign& d : kControlDesigns) {
    State& s = Of(d.control);
    s.rect = {d.left, d.top, d.width, d.height};
    s.visible = d.shownAtStart;
    s.text = AnsiText(d.text);
  }
}

// A control counts as visible when its own flag, those of its parent controls and the window's are
// all set. The recursion climbs the parents and stops below the window, whose flag the last line
// checks.
bool RecordingWindow::VisibleOnScreen(Control control) const {
  if (!Of(control).visible) return false;
  const ControlDesign* design = DesignOf(control);
  // The ZIP component has no visible part.
  if (design && design->kind == ControlKind::kExtractor) return false;
  if (design && design->parent != Control::窗口 && !VisibleOnScreen(design->parent)) return false;
  return control == Control::窗口 || Of(Control::窗口).visible;
}

std::int32_t RecordingWindow::BarPosition() const { return ShownProgress(Of(Control::进度条1).position); }

PropertyValue RecordingWindow::GetProperty(Control control, Property property) {
  const State& s = Of(control);
  switch (SlotOf(control, property)) {
    case PropertySlot::kLeft: return s.rect.left;
    case PropertySlot::kTop: return s.rect.top;
    case PropertySlot::kWidth: return s.rect.width;
    case PropertySlot::kHeight: return s.rect.height;
    case PropertySlot::kTag: return s.tag;
    // Reads give the visibility on screen, while writes set only the control's own flag. After
    // writing true, a control in a hidden parent still reads false.
    case PropertySlot::kVisible: return VisibleOnScreen(control);
    case PropertySlot::kDisabled: return s.disabled;
    case PropertySlot::kText:
    case PropertySlot::kWebAddress: return s.text;
    case PropertySlot::kProgress: return s.position;
    // Pictures and icons can be written but not read back: they give the same empty text as a
    // property the control lacks.
    case PropertySlot::kPicture:
    case PropertySlot::kIcon:
    case PropertySlot::kNone: break;
  }
  return AnsiText();
}

void RecordingWindow::SetProperty(Control control, Property property, const PropertyValue& value) {
  // Logged before the slot is looked up and the value adjusted, so the log shows the value as
  // passed and includes writes that change nothing.
  calls.push_back("SetProperty " + std::string(ControlName(control)) + "." +
                  std::to_string(static_cast<int>(property)) + " " + Describe(value));
  State& s = Of(control);
  switch (SlotOf(control, property)) {
    case PropertySlot::kLeft: s.rect.left = ClampGeometry(property, AsNumber(value)); break;
    case PropertySlot::kTop: s.rect.top = ClampGeometry(property, AsNumber(value)); break;
    case PropertySlot::kWidth: s.rect.width = ClampGeometry(property, AsNumber(value)); break;
    case PropertySlot::kHeight: s.rect.height = ClampGeometry(property, AsNumber(value)); break;
    case PropertySlot::kTag: s.tag = AsText(value); break;
    case PropertySlot::kVisible: s.visible = AsTruth(value); break;
    case PropertySlot::kDisabled: s.disabled = AsTruth(value); break;
    case PropertySlot::kText:
    case PropertySlot::kWebAddress: s.text = AsText(value); break;
    case PropertySlot::kPicture:
    // Copies the bytes into the state, since AsBytes returns only a view of the caller's value.
    case PropertySlot::kIcon: s.picture.assign(AsBytes(value)); break;
    // The position is stored as KeptProgress returns it, and a property read gives that number.
    // BarPosition applies ShownProgress on top, so the two can differ.
    case PropertySlot::kProgress: s.position = KeptProgress(AsNumber(value)); break;
    case PropertySlot::kNone: break;
  }
}

void RecordingWindow::MoveControl(Control control, std::optional<std::int32_t> left, std::optional<std::int32_t> top,
                                  std::optional<std::int32_t> width, std::optional<std::int32_t> height) {
  calls.push_back("MoveControl " + std::string(ControlName(control)) + " " + Edge(left) + "," + Edge(top) + "," +
                  Edge(width) + "," + Edge(height));
  Of(control).rect = MovedRect(Of(control).rect, left, top, width, height);
}

}  // namespace sfx::ui
