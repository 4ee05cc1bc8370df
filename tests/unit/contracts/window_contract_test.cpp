// The installer window through the interface its logic uses: the
// recording double and the real window (under Wine, on a real desktop)
// read back the same design, texts, truths, places and clamps.
#include <gtest/gtest.h>

#include "contracts/subject.h"
#include "text/shown_text_limits.h"
#include "ui/window_design.h"

namespace sfx::contract {
namespace {

using ui::Control;
using ui::Property;

// Runs each case once per maker. GoogleTest builds a new fixture for every run, so a case starts
// with a new window and its changes do not reach the next.
class WindowContract : public testing::TestWithParam<SubjectMaker<WindowSubject>> {
 protected:
  void SetUp() override { subject_ = GetParam().make(); }
  ui::InstallerWindow& Window() { return subject_->Window(); }
  // Asks for the four numbers one by one through the interface, so a comparison checks what
  // callers would read and not the subject's inner state.
  ui::ControlRect Rect(Control c) {
    return {Window().GetNumber(c, Property::kLeft), Window().GetNumber(c, Property::kTop),
            Window().GetNumber(c, Property::kWidth), Window().GetNumber(c, Property::kHeight)};
  }
  bool Visible(Control c) { return Window().GetTruth(c, Property::kVisible); }
  bool Disabled(Control c) { return Window().GetTruth(c, Property::kDisabled); }

  std::unique_ptr<WindowSubject> subject_;
};

// The text property each kind has, if any.
std::optional<Property> TextOf(ui::ControlKind kind) {
  // An empty result tells the opening case that this kind has no text to compare with its design.
  switch (kind) {
    case ui::ControlKind::kEditBox: return Property::kText;
    case ui::ControlKind::kButton: return Property::kButtonCaption;
    case ui::ControlKind::kHyperlink: return Property::kWebAddress;
    default: return std::nullopt;
  }
}

TEST_P(WindowContract, ItOpensAsDesignedCentredOnTheScreen) {
  EXPECT_TRUE(Window().Exists());
  EXPECT_EQ(Window().OwnerProcessId(), subject_->OwnerProcessId());
  // The halves are whole-number divisions, so an odd remainder is rounded: 421 spare pixels put
  // the window at 210.
  EXPECT_EQ(Rect(Control::窗口), (ui::ControlRect{(subject_->ScreenWidth() - ui::kWindowWidth) / 2,
                                                (subject_->ScreenHeight() - ui::kWindowHeight) / 2,
                                                ui::kWindowWidth, ui::kWindowHeight}));
  EXPECT_TRUE(Visible(Control::窗口));
  EXPECT_EQ(Window().GetText(Control::窗口, Property::kCaption), "");
  for (const ui::ControlDesign& d : ui::kControlDesigns) {
    SCOPED_TRACE(static_cast<int>(d.control));
    EXPECT_EQ(Rect(d.control), (ui::ControlRect{d.left, d.top, d.width, d.height}));
    // The folder panel starts hidden, and its children with it.
    const bool parentShown = d.parent == Control::窗口;
    // Visibility is what can be seen, not the control's own flag: a control designed as shown
    // still reads false if its parent is anything but the window itself. An extractor reads false
    // whatever its design says.
    EXPECT_EQ(Visible(d.control), d.shownAtStart && parentShown && d.kind != ui::ControlKind::kExtractor);
    EXPECT_FALSE(Disabled(d.control));
    if (const auto text = TextOf(d.kind)) {
      EXPECT_EQ(Window().GetText(d.control, *text), AnsiText(d.text));
    }
    EXPECT_EQ(Window().GetText(d.control, Property::kTag), "");
  }
}

TEST_P(WindowContract, TextsReadBackAsTheyWereSet) {
  using namespace std::string_literals;
  // Goes 50 characters past the limit for a shown line, to prove that the limit does not shorten
  // what is read back.
  AnsiText longLine(text::kMaxShownLineCharacters + 50, 'x');
  struct Case {
    Control control;
    Property property;
    AnsiText text;
  };
  // The rows run in order on one window. The empty text for 编辑框显示内容 follows two longer ones, so it
  // also proves that an empty write clears the old text and is not passed over.
  const Case cases[] = {
      {Control::窗口, Property::kCaption, Cp936("演示软件 安装程序")},
      {Control::编辑框路径, Property::kText, Cp936("C:\\Program Files (x86)\\演示软件")},
      {Control::编辑框显示内容, Property::kText, Cp936("许可协议\r\n\r\n第一条") + "\r\n"},
      {Control::编辑框显示内容, Property::kText, longLine + "\r\n" + Cp936("尾")},
      {Control::编辑框显示内容, Property::kText, ""},
      {Control::按钮接受, Property::kButtonCaption, Cp936("安 装")},
      {Control::按钮拒绝, Property::kButtonCaption, Cp936("取 消")},
      {Control::超级链接框1, Property::kWebAddress, "https://example.com/help?a=1&b=" + Cp936("帮助")},
      {Control::画板版权图片, Property::kTag, Cp936("标记")},
      {Control::ZIP压缩, Property::kTag, "zip"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    Window().SetProperty(c.control, c.property, c.text);
    EXPECT_EQ(Window().GetText(c.control, c.property), c.text);
  }
}

TEST_P(WindowContract, APropertyTheKindLacksReadsEmptyAndIgnoresWrites) {
  Window().SetProperty(Control::按钮接受, Property::kText, AnsiText("ignored"));  // 8 is no button's
  // The caption is still the one from the design, so the write to the wrong property did not land
  // in the button's real text.
  EXPECT_EQ(Window().GetText(Control::按钮接受, Property::kButtonCaption), Cp936("接 受"));
  EXPECT_EQ(Window().GetText(Control::按钮接受, Property::kText), "");
  Window().SetProperty(Control::标签1, Property::kText, AnsiText("ignored"));
  EXPECT_EQ(Window().GetText(Control::标签1, Property::kText), "");
  Window().SetProperty(Control::编辑框路径, Property::kPosition, 50);
  // A number the kind lacks reads as 0, the counterpart of the empty text.
  EXPECT_EQ(Window().GetNumber(Control::编辑框路径, Property::kPosition), 0);
  EXPECT_EQ(Window().GetText(Control::超级链接框1, Property::kCaption), "");
}

TEST_P(WindowContract, EnablingAndShowingGoThroughTheirNumbers) {
  for (const Control c : {Control::按钮接受, Control::按钮浏览, Control::编辑框路径, Control::图片框选择目录,
                          Control::进度条1, Control::ZIP压缩}) {
    SCOPED_TRACE(static_cast<int>(c));
    // The list mixes kinds on purpose: even the ZIP component, which is never seen, keeps its
    // disabled state.
    Window().SetProperty(c, Property::kDisabled, true);
    EXPECT_TRUE(Disabled(c));
    Window().SetProperty(c, Property::kDisabled, 0);  // a number counts as a truth
    EXPECT_FALSE(Disabled(c));
  }
  // The panel's children are seen only with it.
  Window().SetProperty(Control::图片框选择目录, Property::kVisible, true);
  EXPECT_TRUE(Visible(Control::图片框选择目录));
  // The button was not written to here: its own flag was already set, and showing the panel was
  // enough to make it visible.
  EXPECT_TRUE(Visible(Control::按钮浏览));
  // Hiding one child must leave its sibling 编辑框路径 visible.
  Window().SetProperty(Control::按钮浏览, Property::kVisible, false);
  EXPECT_FALSE(Visible(Control::按钮浏览));
  EXPECT_TRUE(Visible(Control::编辑框路径));
  // The ZIP component has nothing to show.
  Window().SetProperty(Control::ZIP压缩, Property::kVisible, true);
  EXPECT_FALSE(Visible(Control::ZIP压缩));
  // A hidden window hides everything on it.
  Window().SetProperty(Control::窗口, Property::kVisible, false);
  EXPECT_FALSE(Visible(Control::窗口));
  // Only the window's property was written; the controls read false because visibility takes in
  // everything above them.
  EXPECT_FALSE(Visible(Control::按钮拒绝));
  EXPECT_FALSE(Visible(Control::编辑框路径));
  // Hiding must not be mistaken for closing: the window is still there.
  EXPECT_TRUE(Window().Exists());
}

TEST_P(WindowContract, MovesAndClampsAsTheInstallPageUsesThem) {
  // The places come in the order left, top, width, height, and an empty one keeps its value: only
  // the height changes here, to 216.
  Window().MoveControl(Control::编辑框显示内容, std::nullopt, std::nullopt, std::nullopt, 216);
  EXPECT_EQ(Rect(Control::编辑框显示内容), (ui::ControlRect{107, 8, 400, 216}));
  // Puts the panel right below the text box: 8 + 216 gives a top of 224. The width and height left
  // out stay 400 and 84.
  Window().MoveControl(Control::图片框选择目录, Window().GetNumber(Control::编辑框显示内容, Property::kLeft),
                       Window().GetNumber(Control::编辑框显示内容, Property::kTop) +
                           Window().GetNumber(Control::编辑框显示内容, Property::kHeight));
  EXPECT_EQ(Rect(Control::图片框选择目录), (ui::ControlRect{107, 224, 400, 84}));
  EXPECT_EQ(Rect(Control::按钮浏览), (ui::ControlRect{320, 18, 72, 24}));  // children keep their places
  // A width of -1 also means "keep", so it stays 72. This holds for MoveControl; a negative width
  // written through SetProperty becomes 0, as the table below shows.
  Window().MoveControl(Control::按钮接受, 10, 20, -1, 30);
  EXPECT_EQ(Rect(Control::按钮接受), (ui::ControlRect{10, 20, 72, 30}));
  // A component with nothing to show still stores its place.
  Window().MoveControl(Control::ZIP压缩, 1, 2, 3, 4);
  EXPECT_EQ(Rect(Control::ZIP压缩), (ui::ControlRect{1, 2, 3, 4}));

  struct Clamp {
    Property property;
    std::int32_t written, read;
  };
  // Left and top are held between -32627 and 32627, so -5 passes unchanged, while width and height
  // start at 0, so -5 becomes 0. The same label takes all rows, and each reads back only the
  // property it wrote.
  for (const Clamp& c : {Clamp{Property::kLeft, 40000, 32627}, Clamp{Property::kLeft, -40000, -32627},
                         Clamp{Property::kTop, -5, -5}, Clamp{Property::kWidth, -5, 0},
                         Clamp{Property::kHeight, 40000, 32627}, Clamp{Property::kWidth, 100, 100}}) {
    SCOPED_TRACE(c.written);
    Window().SetProperty(Control::标签1, c.property, c.written);
    EXPECT_EQ(Window().GetNumber(Control::标签1, c.property), c.read);
  }
}

TEST_P(WindowContract, ProgressKeepsItsClampedValue) {
  // The range is 0 to 32767, not a percentage: 150 is kept as it is, -5 becomes 0 and 40000
  // becomes 32767. The upper end differs from that of places and sizes.
  for (const auto& [written, kept] : {std::pair{50, 50}, {150, 150}, {-5, 0}, {40000, 32767}}) {
    Window().SetProperty(Control::进度条1, Property::kPosition, written);
    EXPECT_EQ(Window().GetNumber(Control::进度条1, Property::kPosition), kept);
  }
}

// The maker's name ends each test's name, so a failure shows whether it was Double or Real.
// Outside Windows the second maker is null and only the double runs.
INSTANTIATE_TEST_SUITE_P(, WindowContract,
                         testing::ValuesIn(Makers(&MakeRecordingWindow, SFX_REAL_TWIN(&MakeWin32Window))),
                         MakerName());

}  // namespace
}  // namespace sfx::contract
