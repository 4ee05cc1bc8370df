// The window double stores properties by the real window's dispatch
// (control_properties) and starts as the design has it; what is its own is
// checked here: what is seen on screen, and the leniency of written values.
#include "ui/doubles/recording_window.h"

#include <gtest/gtest.h>

namespace sfx::ui {
namespace {

TEST(RecordingWindowTest, PanelChildrenAreSeenOnlyWithThePanel) {
  RecordingWindow window;
  EXPECT_FALSE(window.GetTruth(Control::编辑框路径, Property::kVisible));
  window.SetProperty(Control::图片框选择目录, Property::kVisible, true);
  EXPECT_TRUE(window.GetTruth(Control::编辑框路径, Property::kVisible));
  EXPECT_FALSE(window.GetTruth(Control::超级链接框1, Property::kVisible));
}

TEST(RecordingWindowTest, TextsBelongToTheKindThatHasThem) {
  RecordingWindow window;
  window.SetProperty(Control::编辑框路径, Property::kText, AnsiText("C:\\A"));
  window.SetProperty(Control::按钮接受, Property::kButtonCaption, AnsiText("X"));
  window.SetProperty(Control::按钮接受, Property::kText, AnsiText("ignored"));
  EXPECT_EQ(window.GetText(Control::编辑框路径, Property::kText), "C:\\A");
  EXPECT_EQ(window.GetText(Control::按钮接受, Property::kButtonCaption), "X");
  EXPECT_EQ(window.GetText(Control::按钮接受, Property::kText), "");
}

// As on the real window: a truth may come as a number, a number as a truth.
TEST(RecordingWindowTest, TruthsMayComeAsNumbersAndNumbersAsTruths) {
  RecordingWindow window;
  window.SetProperty(Control::按钮接受, Property::kDisabled, std::int32_t{1});
  EXPECT_TRUE(window.GetTruth(Control::按钮接受, Property::kDisabled));
  window.SetProperty(Control::按钮接受, Property::kVisible, std::int32_t{0});
  EXPECT_FALSE(window.GetTruth(Control::按钮接受, Property::kVisible));
  window.SetProperty(Control::按钮接受, Property::kWidth, true);
  EXPECT_EQ(window.GetNumber(Control::按钮接受, Property::kWidth), 1);
}

}  // namespace
}  // namespace sfx::ui
