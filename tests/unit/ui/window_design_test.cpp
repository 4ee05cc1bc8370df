// The window's fixed design and the rules the real window and its double
// share: the move rule, the clamps, the progress rule and the tab cycle.
#include "ui/window_design.h"

#include <gtest/gtest.h>

#include <string>

namespace sfx::ui {
namespace {

TEST(WindowDesign, InstallPageMovesGiveTheDesignedRectangles) {
  const ControlDesign* display = DesignOf(Control::编辑框显示内容);
  // An empty optional leaves that side as it was; only the height changes here.
  const ControlRect shortened = MovedRect({display->left, display->top, display->width, display->height},
                                          std::nullopt, std::nullopt, std::nullopt, 216);
  EXPECT_EQ(shortened, (ControlRect{107, 8, 400, 216}));
  const ControlDesign* panel = DesignOf(Control::图片框选择目录);
  // The panel goes directly under the shortened text box: top 8 + 216 = 224. Its own height of 84
  // then ends at 308, where the full-height box ended, so the two fill the old space exactly.
  const ControlRect below = MovedRect({panel->left, panel->top, panel->width, panel->height}, shortened.left,
                                      shortened.top + shortened.height, std::nullopt, std::nullopt);
  EXPECT_EQ(below, (ControlRect{107, 224, 400, 84}));
  EXPECT_EQ(below.top + below.height, display->top + display->height);
}

TEST(WindowDesign, MinusOneKeepsWidthAndHeight) {
  // For width and height -1 means "leave as it is", just like an empty optional, while 0 is a real
  // size and is taken.
  EXPECT_EQ(MovedRect({1, 2, 3, 4}, 10, 20, -1, -1), (ControlRect{10, 20, 3, 4}));
  EXPECT_EQ(MovedRect({1, 2, 3, 4}, std::nullopt, std::nullopt, 0, 0), (ControlRect{1, 2, 0, 0}));
}

// `name` becomes part of the test's name, so it may hold only letters, digits and underscores; the
// sentences other tables use would not do here.
struct ClampCase {
  const char* name;
  Property property;
  std::int32_t value;
  std::int32_t kept;
};

class GeometryClamp : public testing::TestWithParam<ClampCase> {};

TEST_P(GeometryClamp, KeepsTheValueInRange) {
  EXPECT_EQ(ClampGeometry(GetParam().property, GetParam().value), GetParam().kept);
}

// Positions are limited on both sides and may be negative; sizes start at 0. So -5 stays as a left
// edge, but -1 becomes 0 as a width.
INSTANTIATE_TEST_SUITE_P(Cases, GeometryClamp,
                         testing::Values(ClampCase{"LeftFarRightStopsAt32627", Property::kLeft, 40000, 32627},
                                         ClampCase{"TopFarUpStopsAtMinus32627", Property::kTop, -40000, -32627},
                                         ClampCase{"NegativeLeftIsKept", Property::kLeft, -5, -5},
                                         ClampCase{"NegativeWidthBecomesZero", Property::kWidth, -1, 0},
                                         ClampCase{"HugeHeightStopsAt32627", Property::kHeight, 99999, 32627}),
                         [](const auto& info) { return std::string(info.param.name); });

// Two limits in a row: the kept value is held to 0..32767, and the bar clamps it again to 100. A
// progress of 150 is thus remembered as 150 while the bar stands at 100.
TEST(WindowDesign, ProgressKeepsUpTo32767AndTheBarShowsUpTo100) {
  EXPECT_EQ(KeptProgress(150), 150);
  EXPECT_EQ(ShownProgress(KeptProgress(150)), 100);
  EXPECT_EQ(KeptProgress(-5), 0);
  EXPECT_EQ(ShownProgress(KeptProgress(-5)), 0);
  EXPECT_EQ(KeptProgress(40000), 32767);
  EXPECT_EQ(ShownProgress(KeptProgress(57)), 57);
}

// The tab stops as each page leaves them.
std::vector<TabCandidate> Page(bool panelShown, bool acceptEnabled) {
  // After each control come its enabled and its shown flag. The order of this list matters, since
  // it decides between controls of equal tab order.
  return {{Control::按钮浏览, true, panelShown},       {Control::编辑框路径, true, panelShown},
          {Control::按钮拒绝, true, true},             {Control::按钮接受, acceptEnabled, true},
          {Control::编辑框显示内容, true, true}};
}

// The hidden panel takes the browse button and the path box out of the cycle, though both are
// still enabled.
TEST(TabCycle, LicencePage) {
  EXPECT_EQ(TabCycle(Page(false, true)),
            (std::vector<Control>{Control::按钮拒绝, Control::按钮接受, Control::编辑框显示内容}));
}

// The browse button is listed before the path box, yet the path box comes first in the cycle:
// among equal orders the later one wins.
TEST(TabCycle, InstallPageTakesLaterControlsFirstAmongEqualOrders) {
  EXPECT_EQ(TabCycle(Page(true, true)), (std::vector<Control>{Control::按钮拒绝, Control::编辑框路径, Control::按钮浏览,
                                                              Control::按钮接受, Control::编辑框显示内容}));
}

TEST(TabCycle, InstallingLeavesOutTheDisabledAccept) {
  EXPECT_EQ(TabCycle(Page(true, false)), (std::vector<Control>{Control::按钮拒绝, Control::编辑框路径,
                                                               Control::按钮浏览, Control::编辑框显示内容}));
}

// The picture and the label are enabled and shown and still left out, so those two flags alone do
// not make a tab stop.
TEST(TabCycle, ControlsThatAreNoTabStopsNeverJoin) {
  const std::vector<TabCandidate> all{{Control::画板版权图片, true, true}, {Control::标签1, true, true},
                                      {Control::按钮接受, true, true}};
  EXPECT_EQ(TabCycle(all), (std::vector<Control>{Control::按钮接受}));
}

}  // namespace
}  // namespace sfx::ui
