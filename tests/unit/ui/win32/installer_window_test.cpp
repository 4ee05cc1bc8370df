// The real installer window inside the test process under Wine: the
// created event before the first show, the numbered properties with their
// clamps, MoveControl, the progress rule, the window icons and the
// destruction of icons that earlier bytes made.
#include <gtest/gtest.h>
#include <windows.h>
#include <commctrl.h>

#include "ui/win32/win32_installer_window.h"
#include "unit/ui/picture_fixtures.h"

namespace sfx::ui::win32 {
namespace {

using ui::Control;
using ui::Property;

// Counts the events the tests ask about and ignores the others. It keeps a reference to the window
// because the created event has to look at the window's state while it is being raised.
class RecordingEvents final : public ui::InstallerEvents {
 public:
  explicit RecordingEvents(Win32InstallerWindow& window) : window_(window) {}
  void OnInstallerWindowCreated() override {
    ++created;
    // Taken inside the event: once Create has returned, the window is already shown and the answer
    // would be different.
    visibleWhenCreated = IsWindowVisible(window_.WindowHandle()) != FALSE;
  }
  void OnAcceptClicked() override { ++accepted; }
  void OnRejectClicked() override {}
  void OnBrowseClicked() override {}
  void OnCoverClicked(std::int32_t, std::int32_t, std::int32_t) override {}

  int created = 0;
  int accepted = 0;
  // Starts as true, so an event that never comes cannot pass for a window that was hidden.
  bool visibleWhenCreated = true;

 private:
  Win32InstallerWindow& window_;
};

class InstallerWindowTest : public testing::Test {
 protected:
  void SetUp() override { ASSERT_TRUE(window_.Create(events_)); }
  void TearDown() override {
    // The closing test has already destroyed its window, hence the check.
    if (window_.Exists()) DestroyWindow(window_.WindowHandle());
    // The window's quit request must not end another test's loop.
    MSG m;
    // Empties the thread's whole message queue, since all tests of this process that run on this
    // thread share it.
    while (PeekMessageW(&m, nullptr, 0, 0, PM_REMOVE)) {
    }
  }
  HWND Child(Control c) {
    // The progress bar is the first child of the folder panel.
    HWND panel = GetWindow(GetWindow(window_.WindowHandle(), GW_CHILD), GW_HWNDNEXT);
    // The panel is taken as the second of the window's children in Z order, so a change in
    // creation order can break this lookup. Controls other than the progress bar give null.
    return c == Control::进度条1 ? GetWindow(panel, GW_CHILD) : nullptr;
  }

  // Declared before events_, which binds a reference to it and is destroyed first.
  Win32InstallerWindow window_{WindowResources{GetModuleHandleW(nullptr), L"DEFAULT_ICON", L"HAND_CURSOR", ""}};
  RecordingEvents events_{window_};
};

TEST_F(InstallerWindowTest, TheCreatedEventComesOnceWhileTheWindowIsStillHidden) {
  EXPECT_EQ(events_.created, 1);
  EXPECT_FALSE(events_.visibleWhenCreated);
  // Create itself shows the window; the test makes no separate call for it.
  EXPECT_TRUE(window_.GetTruth(Control::窗口, Property::kVisible));
  EXPECT_EQ(window_.OwnerProcessId(), GetCurrentProcessId());
}

TEST_F(InstallerWindowTest, ProgressKeepsItsValueAndTheBarShowsItClamped) {
  HWND bar = Child(Control::进度条1);
  ASSERT_NE(bar, nullptr);
  // Above 100 the property and the bar part ways: the property reads back 150 while the bar stops
  // at its end.
  window_.SetProperty(Control::进度条1, Property::kPosition, 150);
  EXPECT_EQ(window_.GetNumber(Control::进度条1, Property::kPosition), 150);
  EXPECT_EQ(SendMessageW(bar, PBM_GETPOS, 0, 0), 100);
  // Negative values are different: the property itself becomes 0, not just the bar.
  window_.SetProperty(Control::进度条1, Property::kPosition, -5);
  EXPECT_EQ(window_.GetNumber(Control::进度条1, Property::kPosition), 0);
  EXPECT_EQ(SendMessageW(bar, PBM_GETPOS, 0, 0), 0);
  // The property has an upper limit too, 32767, so 40000 does not read back unchanged.
  window_.SetProperty(Control::进度条1, Property::kPosition, 40000);
  EXPECT_EQ(window_.GetNumber(Control::进度条1, Property::kPosition), 32767);
}

TEST_F(InstallerWindowTest, MovesAndClampsReadBackAsTheDesignSays) {
  // The four values are left, top, width and height, and nullopt leaves one as it is: the top
  // stays at 8 while the height becomes 216.
  window_.MoveControl(Control::编辑框显示内容, std::nullopt, std::nullopt, std::nullopt, 216);
  EXPECT_EQ(window_.GetNumber(Control::编辑框显示内容, Property::kTop), 8);
  EXPECT_EQ(window_.GetNumber(Control::编辑框显示内容, Property::kHeight), 216);
  window_.MoveControl(Control::图片框选择目录, 107, 224, std::nullopt, std::nullopt);
  EXPECT_EQ(window_.GetNumber(Control::图片框选择目录, Property::kLeft), 107);
  EXPECT_EQ(window_.GetNumber(Control::图片框选择目录, Property::kTop), 224);
  EXPECT_EQ(window_.GetNumber(Control::图片框选择目录, Property::kWidth), 400);
  // Children keep their places inside the panel.
  EXPECT_EQ(window_.GetNumber(Control::编辑框路径, Property::kLeft), 5);
  // Measured from the panel's corner, so moving the panel to 107, 224 does not change it.
  EXPECT_EQ(window_.GetNumber(Control::编辑框路径, Property::kTop), 20);
  // A negative width is stored as 0.
  window_.SetProperty(Control::标签1, Property::kWidth, -7);
  EXPECT_EQ(window_.GetNumber(Control::标签1, Property::kWidth), 0);
}

TEST_F(InstallerWindowTest, TextsCaptionsAndTruthsGoThroughTheirNumbers) {
  // Texts pass through as bytes of a Chinese code page, two for each of these characters, so the
  // comparison is byte for byte and not in UTF-8.
  window_.SetProperty(Control::窗口, Property::kCaption, AnsiText("\xB0\xB2\xD7\xB0"));  // 安装
  EXPECT_EQ(window_.GetText(Control::窗口, Property::kCaption), "\xB0\xB2\xD7\xB0");
  window_.SetProperty(Control::编辑框显示内容, Property::kText, AnsiText("a\r\nb"));
  EXPECT_EQ(window_.GetText(Control::编辑框显示内容, Property::kText), "a\r\nb");
  EXPECT_EQ(window_.GetText(Control::按钮接受, Property::kButtonCaption), "\xBD\xD3 \xCA\xDC");  // 接 受
  window_.SetProperty(Control::按钮接受, Property::kDisabled, true);
  EXPECT_TRUE(window_.GetTruth(Control::按钮接受, Property::kDisabled));
  // The panel's children are shown, yet not on screen while it is hidden.
  EXPECT_FALSE(window_.GetTruth(Control::编辑框路径, Property::kVisible));
  // Showing the panel alone changes the child's answer, so kVisible depends on the parents as well
  // as on the control's own state.
  window_.SetProperty(Control::图片框选择目录, Property::kVisible, true);
  EXPECT_TRUE(window_.GetTruth(Control::编辑框路径, Property::kVisible));
}

TEST_F(InstallerWindowTest, IconBytesGiveBothSizesAndEarlierIconsAreDestroyed) {
  // Builds a solid, opaque red image of w x w pixels, with an all-false mask so that no pixel is
  // transparent.
  auto image = [](int w) {
    const std::size_t n = static_cast<std::size_t>(w) * w;
    return test::IconEntry{w, 16, 32,
                           test::IconDib32(w, w, std::vector<std::uint32_t>(n, 0xFFFF0000), std::vector<bool>(n, false))};
  };
  // One image for the small and one for the large icon.
  const ByteBuffer file = test::IconFile({image(16), image(32)});
  HWND hwnd = window_.WindowHandle();
  window_.SetProperty(Control::窗口, Property::kIcon, ui::PictureBytes{file});
  auto big = reinterpret_cast<HICON>(SendMessageW(hwnd, WM_GETICON, ICON_BIG, 0));
  auto small = reinterpret_cast<HICON>(SendMessageW(hwnd, WM_GETICON, ICON_SMALL, 0));
  ASSERT_NE(big, nullptr);
  ASSERT_NE(small, nullptr);
  ICONINFO info{};
  // Success shows that the handle is alive. The call also creates two bitmaps that belong to the
  // caller, which is why they are deleted below.
  ASSERT_TRUE(GetIconInfo(big, &info));
  DeleteObject(info.hbmColor);
  DeleteObject(info.hbmMask);

  // The same bytes again must still make a new icon and destroy the one before it.
  window_.SetProperty(Control::窗口, Property::kIcon, ui::PictureBytes{file});
  EXPECT_NE(reinterpret_cast<HICON>(SendMessageW(hwnd, WM_GETICON, ICON_BIG, 0)), big);
  // Fails for a destroyed icon, and then there are no bitmaps to delete.
  EXPECT_FALSE(GetIconInfo(big, &info)) << "the first large icon was not destroyed";

  // Bytes that are no icon file: both sizes from the executable's own icon.
  window_.SetProperty(Control::窗口, Property::kIcon, ui::PictureBytes{ByteView("not an icon")});
  // LR_SHARED gives the same handle for repeated loads of one resource at one size, so handles can
  // be compared. A shared icon must not be destroyed.
  HICON own = static_cast<HICON>(LoadImageW(GetModuleHandleW(nullptr), L"DEFAULT_ICON", IMAGE_ICON, 32, 32, LR_SHARED));
  EXPECT_EQ(reinterpret_cast<HICON>(SendMessageW(hwnd, WM_GETICON, ICON_BIG, 0)), own);
}

TEST_F(InstallerWindowTest, ClosingDestroysTheWindowAndAsksTheLoopToEnd) {
  // SendMessageW returns after the window procedure has handled the message, so the window is
  // already gone on the next line.
  SendMessageW(window_.WindowHandle(), WM_CLOSE, 0, 0);
  EXPECT_FALSE(window_.Exists());
  MSG m;
  // The quit request is waiting in the thread's queue, as no message loop runs here to take it.
  // Its wParam is the exit code.
  ASSERT_TRUE(PeekMessageW(&m, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE));
  EXPECT_EQ(m.wParam, 0u);
  // Writes to a closed window are ignored.
  window_.SetProperty(Control::窗口, Property::kCaption, AnsiText("x"));
}

}  // namespace
}  // namespace sfx::ui::win32
