/*
 * Calculations on the fixed design table and on values passed in, with no state and no window
 * calls. DesignOf ties a control to its row, and TabCycle builds on it to filter and order the
 * controls the keyboard can reach.
 */
#include "ui/window_design.h"

#include <algorithm>

namespace sfx::ui {

const ControlDesign* DesignOf(Control control) {
  for (const auto& d : kControlDesigns) {
    if (d.control == control) return &d;
  }
  return nullptr;
}

// -1 means "keep" for width and height only; for left and top it is a real coordinate. From {5, 2,
// 80, 16}, left -1, width -1 and height 20 give {-1, 2, 80, 20}.
ControlRect MovedRect(ControlRect current, std::optional<std::int32_t> left, std::optional<std::int32_t> top,
                      std::optional<std::int32_t> width, std::optional<std::int32_t> height) {
  ControlRect r = current;
  if (left) r.left = *left;
  if (top) r.top = *top;
  if (width && *width != -1) r.width = *width;
  if (height && *height != -1) r.height = *height;
  return r;
}

std::int32_t ClampGeometry(Property property, std::int32_t value) {
  switch (property) {
    case Property::kLeft:
    case Property::kTop:
      return std::clamp(value, -kPositionLimit, kPositionLimit);
    case Property::kWidth:
    case Property::kHeight:
      return std::clamp(value, 0, kPositionLimit);
    default:
      return value;
  }
}

std::int32_t KeptProgress(std::int32_t value) { return std::clamp(value, 0, kProgressKeptMax); }
std::int32_t ShownProgress(std::int32_t kept) { return std::clamp(kept, 0, kProgressBarMax); }

std::vector<Control> TabCycle(std::span<const TabCandidate> candidates) {
  struct Entry {
    Control control;
    int tabOrder;
    std::ptrdiff_t listIndex;
  };
  std::vector<Entry> entries;
  for (const auto& c : candidates) {
    const ControlDesign* d = DesignOf(c.control);
    if (d == nullptr || !d->tabStop || !c.enabled || !c.visible) continue;
    // DesignOf points into the table itself, so the difference is the row number.
    entries.push_back({c.control, d->tabOrder, d - kControlDesigns.data()});
  }
  std::sort(entries.begin(), entries.end(), [](const Entry& a, const Entry& b) {
    if (a.tabOrder != b.tabOrder) return a.tabOrder < b.tabOrder;
    // With all five tab stops usable the cycle is 按钮拒绝 (row 9), 编辑框路径 (5), 按钮浏览 (4), then 按钮接受
    // (order 1) and 编辑框显示内容 (order 100).
    return a.listIndex > b.listIndex;
  });
  std::vector<Control> cycle;
  for (const auto& e : entries) cycle.push_back(e.control);
  return cycle;
}

}  // namespace sfx::ui
