#include "ui/doubles/recording_window.h"

#include <algorithm>

namespace sfx::ui {
namespace {

std::int32_t Clamp(std::int32_t v, std::int32_t low, std::int32_t high) { return std::clamp(v, low, high); }

bool IsPanelChild(Control c) {
  return c == Control::进度条1 || c == Control::标签2 || c == Control::按钮浏览 || c == Control::编辑框路径 ||
         c == Control::标签1;
}

bool IsEditBox(Control c) { return c == Control::编辑框路径 || c == Control::编辑框显示内容; }
bool IsButton(Control c) { return c == Control::按钮浏览 || c == Control::按钮拒绝 || c == Control::按钮接受; }

std::string Describe(const PropertyValue& value) {
  if (const auto* t = std::get_if<AnsiText>(&value)) return *t;
  if (const auto* n = std::get_if<std::int32_t>(&value)) return std::to_string(*n);
  if (const auto* b = std::get_if<bool>(&value)) return *b ? "true" : "false";
  std::string bytes = std::to_string(std::get<PictureBytes>(value).bytes.size());
  bytes.append(" bytes");
  return bytes;
}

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

RecordingWindow::RecordingWindow() {
  Of(Control::窗口).rect = {0, 0, 520, 380};
  Of(Control::超级链接框1) = {{104, 320, 40, 16}, false, false, {}, 0, {}};
  Of(Control::ZIP压缩) = {{160, 320, 40, 32}, false, false, {}, 0, {}};
  Of(Control::进度条1).rect = {5, 61, 384, 16};
  Of(Control::标签2).rect = {5, 42, 80, 16};
  Of(Control::按钮浏览) = {{320, 18, 72, 24}, true, false, "\xE4\xAF \xC0\xC0", 0, {}};  // 浏 览
  Of(Control::编辑框路径).rect = {5, 20, 312, 20};
  Of(Control::标签1).rect = {5, 2, 80, 16};
  Of(Control::图片框选择目录) = {{115, 80, 400, 84}, false, false, {}, 0, {}};
  Of(Control::画板版权图片).rect = {8, 8, 94, 300};
  Of(Control::按钮拒绝) = {{431, 319, 72, 24}, true, false, "\xBE\xDC \xBE\xF8", 0, {}};  // 拒 绝
  Of(Control::按钮接受) = {{327, 319, 72, 24}, true, false, "\xBD\xD3 \xCA\xDC", 0, {}};  // 接 受
  Of(Control::编辑框显示内容).rect = {107, 8, 400, 300};
}

bool RecordingWindow::HoldsText(Control control, Property property) {
  const int number = static_cast<int>(property);
  if (control == Control::窗口) return number == 8;
  if (IsEditBox(control)) return number == 8;
  if (IsButton(control)) return number == 10;
  if (control == Control::超级链接框1) return number == 11;
  return false;
}

bool RecordingWindow::VisibleOnScreen(Control control) const {
  if (!Of(control).visible) return false;
  if (IsPanelChild(control) && !Of(Control::图片框选择目录).visible) return false;
  return control == Control::窗口 || Of(Control::窗口).visible;
}

std::int32_t RecordingWindow::BarPosition() const { return Clamp(Of(Control::进度条1).position, 0, kProgressBarMax); }

PropertyValue RecordingWindow::GetProperty(Control control, Property property) {
  const State& s = Of(control);
  if (HoldsText(control, property)) return s.text;
  switch (static_cast<int>(property)) {
    case 0: return s.rect.left;
    case 1: return s.rect.top;
    case 2: return s.rect.width;
    case 3: return s.rect.height;
    case 5: return VisibleOnScreen(control);
    case 6: return s.disabled;
    case 13:
      if (control == Control::进度条1) return s.position;
      break;
    default: break;
  }
  return std::int32_t{0};
}

void RecordingWindow::SetProperty(Control control, Property property, const PropertyValue& value) {
  calls.push_back("SetProperty " + std::string(ControlName(control)) + "." +
                  std::to_string(static_cast<int>(property)) + " " + Describe(value));
  State& s = Of(control);
  const auto* number = std::get_if<std::int32_t>(&value);
  const auto* truth = std::get_if<bool>(&value);
  const auto* text = std::get_if<AnsiText>(&value);
  const auto* picture = std::get_if<PictureBytes>(&value);
  if (HoldsText(control, property)) {
    if (text) s.text = *text;
    return;
  }
  switch (static_cast<int>(property)) {
    case 0:
      if (number) s.rect.left = Clamp(*number, -kPositionLimit, kPositionLimit);
      break;
    case 1:
      if (number) s.rect.top = Clamp(*number, -kPositionLimit, kPositionLimit);
      break;
    case 2:
      if (number) s.rect.width = Clamp(*number, 0, kPositionLimit);
      break;
    case 3:
      if (number) s.rect.height = Clamp(*number, 0, kPositionLimit);
      break;
    case 5:
      if (truth) s.visible = *truth;
      break;
    case 6:
      if (truth) s.disabled = *truth;
      break;
    case 10:
      if (control == Control::画板版权图片 && picture) s.picture.assign(picture->bytes);
      break;
    case 13:
      if (control == Control::进度条1 && number) s.position = Clamp(*number, 0, kProgressKeptMax);
      break;
    case 20:
      if (control == Control::窗口 && picture) s.picture.assign(picture->bytes);
      break;
    default: break;
  }
}

void RecordingWindow::MoveControl(Control control, std::optional<std::int32_t> left, std::optional<std::int32_t> top,
                                  std::optional<std::int32_t> width, std::optional<std::int32_t> height) {
  calls.push_back("MoveControl " + std::string(ControlName(control)) + " " + Edge(left) + "," + Edge(top) + "," +
                  Edge(width) + "," + Edge(height));
  ControlRect r = Of(control).rect;
  if (left) r.left = *left;
  if (top) r.top = *top;
  if (width && *width != -1) r.width = *width;
  if (height && *height != -1) r.height = *height;
  Of(control).rect = r;
}

}  // namespace sfx::ui
