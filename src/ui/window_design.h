#pragma once
// The installer window's fixed design: every control with its kind, parent,
// place, size, visibility, tab stop, pointer and text, in the design's list
// order. The real window is built from this table; nothing in a package
// changes it.
#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <string_view>
#include <vector>

#include "ui/installer_window.h"

namespace sfx::ui {

// kWindow is the window itself, which has no design row.
enum class ControlKind { kWindow, kHyperlink, kExtractor, kProgressBar, kLabel, kButton, kEditBox, kPanel, kCanvas };

struct ControlDesign {
  Control control;
  ControlKind kind;
  Control parent;  // 窗口, or the folder panel
  int left, top, width, height;
  bool shownAtStart;
  bool tabStop;
  int tabOrder;
  bool handPointer;
  std::string_view text;  // code page 936
};

// Outer size of the window, frame and title bar included.
inline constexpr int kWindowWidth = 520;
inline constexpr int kWindowHeight = 380;

inline constexpr std::array<ControlDesign, 12> kControlDesigns{{
    {Control::超级链接框1, ControlKind::kHyperlink, Control::窗口, 104, 320, 40, 16, false, false, 0, true, ""},
    {Control::ZIP压缩, ControlKind::kExtractor, Control::窗口, 160, 320, 40, 32, false, false, 0, false, ""},
    {Control::进度条1, ControlKind::kProgressBar, Control::图片框选择目录, 5, 61, 384, 16, true, false, 0, false, ""},
    // 安装进度
    {Control::标签2, ControlKind::kLabel, Control::图片框选择目录, 5, 42, 80, 16, true, false, 0, false,
     "\xB0\xB2\xD7\xB0\xBD\xF8\xB6\xC8"},
    // 浏 览
    {Control::按钮浏览, ControlKind::kButton, Control::图片框选择目录, 320, 18, 72, 24, true, true, 0, true,
     "\xE4\xAF \xC0\xC0"},
    {Control::编辑框路径, ControlKind::kEditBox, Control::图片框选择目录, 5, 20, 312, 20, true, true, 0, false, ""},
    // 目标文件夹
    {Control::标签1, ControlKind::kLabel, Control::图片框选择目录, 5, 2, 80, 16, true, false, 0, false,
     "\xC4\xBF\xB1\xEA\xCE\xC4\xBC\xFE\xBC\xD0"},
    {Control::图片框选择目录, ControlKind::kPanel, Control::窗口, 115, 80, 400, 84, false, false, 0, false, ""},
    {Control::画板版权图片, ControlKind::kCanvas, Control::窗口, 8, 8, 94, 300, true, false, 0, true, ""},
    // 拒 绝
    {Control::按钮拒绝, ControlKind::kButton, Control::窗口, 431, 319, 72, 24, true, true, 0, true, "\xBE\xDC \xBE\xF8"},
    // 接 受
    {Control::按钮接受, ControlKind::kButton, Control::窗口, 327, 319, 72, 24, true, true, 1, true, "\xBD\xD3 \xCA\xDC"},
    {Control::编辑框显示内容, ControlKind::kEditBox, Control::窗口, 107, 8, 400, 300, true, true, 100, false, ""},
}};

// The design row of a control; nullptr for the window itself.
const ControlDesign* DesignOf(Control control);

// Where a move leaves a control (MoveControl): left and top shift the
// rectangle keeping its size, then a width or height other than -1 sets the
// right or bottom edge. Arguments left out keep their edge.
struct ControlRect {
  std::int32_t left = 0, top = 0, width = 0, height = 0;
  friend bool operator==(const ControlRect&, const ControlRect&) = default;
};
ControlRect MovedRect(ControlRect current, std::optional<std::int32_t> left, std::optional<std::int32_t> top,
                      std::optional<std::int32_t> width, std::optional<std::int32_t> height);

// The clamp a write of property 0 to 3 goes through.
std::int32_t ClampGeometry(Property property, std::int32_t value);
// The progress bar's kept value, and what the bar shows of it.
std::int32_t KeptProgress(std::int32_t value);
std::int32_t ShownProgress(std::int32_t kept);

// One tab-stop control as it is now.
struct TabCandidate {
  Control control;
  bool enabled;
  bool visible;  // on screen, its parents too
};

// The keyboard's tab cycle: the enabled and visible tab stops by tab order,
// and among equal orders the control later in the design's list first.
std::vector<Control> TabCycle(std::span<const TabCandidate> candidates);

}  // namespace sfx::ui
