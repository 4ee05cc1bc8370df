// The window double obeys the real window's clamps and move rule, so the
// page logic's results on it are the ones the real window shows.
#include "ui/doubles/recording_window.h"

#include <gtest/gtest.h>

namespace sfx::ui {
namespace {

struct ClampCase {
  const char* name;
  Control control;
  Property property;
  std::int32_t written;
  std::int32_t read;
};

void PrintTo(const ClampCase& c, std::ostream* os) { *os << c.name; }

class PropertyClampTest : public ::testing::TestWithParam<ClampCase> {};

TEST_P(PropertyClampTest, ReadsBackTheClampedValue) {
  RecordingWindow window;
  window.SetProperty(GetParam().control, GetParam().property, GetParam().written);
  EXPECT_EQ(window.GetNumber(GetParam().control, GetParam().property), GetParam().read);
}

const ClampCase kClampCases[] = {
    {"LeftBeyondTheLimitStopsAtIt", Control::按钮接受, Property::kLeft, 40000, 32627},
    {"LeftBelowMinusTheLimitStopsAtIt", Control::按钮接受, Property::kLeft, -40000, -32627},
    {"NegativeTopIsKept", Control::编辑框显示内容, Property::kTop, -20, -20},
    {"NegativeWidthBecomesZero", Control::编辑框显示内容, Property::kWidth, -5, 0},
    {"HeightBeyondTheLimitStopsAtIt", Control::编辑框显示内容, Property::kHeight, 99999, 32627},
    {"ProgressAbove32767IsKeptAt32767", Control::进度条1, Property::kPosition, 50000, 32767},
    {"ProgressOf150IsKept", Control::进度条1, Property::kPosition, 150, 150},
    {"NegativeProgressIsKeptAsZero", Control::进度条1, Property::kPosition, -5, 0},
};

INSTANTIATE_TEST_SUITE_P(Cases, PropertyClampTest, ::testing::ValuesIn(kClampCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(RecordingWindowTest, ProgressBarShowsTheKeptValueWithinZeroToHundred) {
  RecordingWindow window;
  window.SetProperty(Control::进度条1, Property::kPosition, 150);
  EXPECT_EQ(window.BarPosition(), 100);
  window.SetProperty(Control::进度条1, Property::kPosition, -5);
  EXPECT_EQ(window.BarPosition(), 0);
  window.SetProperty(Control::进度条1, Property::kPosition, 42);
  EXPECT_EQ(window.BarPosition(), 42);
}

TEST(RecordingWindowTest, MoveKeepsWhatIsLeftOutAndAWidthOfMinusOne) {
  RecordingWindow window;
  window.MoveControl(Control::编辑框显示内容, std::nullopt, std::nullopt, std::nullopt, 216);
  EXPECT_EQ(window.Rect(Control::编辑框显示内容), (ControlRect{107, 8, 400, 216}));
  window.MoveControl(Control::编辑框显示内容, 10, 20, -1, -1);
  EXPECT_EQ(window.Rect(Control::编辑框显示内容), (ControlRect{10, 20, 400, 216}));
  window.MoveControl(Control::编辑框显示内容, std::nullopt, 30, 50);
  EXPECT_EQ(window.Rect(Control::编辑框显示内容), (ControlRect{10, 30, 50, 216}));
}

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

}  // namespace
}  // namespace sfx::ui
