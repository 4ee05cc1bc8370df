// DelayWithEvents, ShowMessageBox and BrowseForFolder: everything that runs
// window messages while the installer waits, on a real window.
#include <windows.h>

#include <gtest/gtest.h>

#include <atomic>
#include <thread>

#include "host/shell.h"
#include "host/win32/message_pump.h"
#include "text/win32/wide_text.h"
#include "win32_test_support.h"

namespace sfx::host {
namespace {

constexpr UINT kPing = WM_APP + 1;

int g_pings = 0;
int g_paints = 0;

LRESULT CALLBACK CountingProc(HWND window, UINT message, WPARAM w, LPARAM l) {
  if (message == kPing) {
    ++g_pings;
    return 0;
  }
  if (message == WM_PAINT) {
    ++g_paints;
    PAINTSTRUCT paint;
    BeginPaint(window, &paint);
    EndPaint(window, &paint);
    return 0;
  }
  return DefWindowProcW(window, message, w, l);
}

class MessageLoopTest : public ::testing::Test {
 protected:
  void SetUp() override {
    WNDCLASSW cls{};
    cls.lpfnWndProc = CountingProc;
    cls.hInstance = GetModuleHandleW(nullptr);
    cls.lpszClassName = L"SfxHostTestWindow";
    RegisterClassW(&cls);
    window_ = CreateWindowW(L"SfxHostTestWindow", L"sfx host test", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 10, 10, 300,
                            200, nullptr, nullptr, cls.hInstance, nullptr);
    ASSERT_NE(window_, nullptr);
    win32::ProcessPendingMessages();
    g_pings = g_paints = 0;
  }
  void TearDown() override {
    DestroyWindow(window_);
    MSG m;
    while (PeekMessageW(&m, nullptr, 0, 0, PM_REMOVE)) {
    }
  }
  HWND window_ = nullptr;
};

TEST_F(MessageLoopTest, ZeroOrNegativeDelaysReturnAtOnceWithoutHandlingEvents) {
  PostMessageW(window_, kPing, 0, 0);
  RealShell().DelayWithEvents(0);
  RealShell().DelayWithEvents(-5);
  EXPECT_EQ(g_pings, 0);
  RealShell().DelayWithEvents(10);
  EXPECT_EQ(g_pings, 1);
}

TEST_F(MessageLoopTest, HandlesAPendingRepaintWithinTenMilliseconds) {
  InvalidateRect(window_, nullptr, TRUE);
  RealShell().DelayWithEvents(10);
  EXPECT_GE(g_paints, 1);
}

TEST_F(MessageLoopTest, HandlesEventsAsTheyArriveAndWaitsTheWholeTime) {
  std::thread poster([w = window_] {
    Sleep(40);
    PostMessageW(w, kPing, 0, 0);
  });
  const DWORD start = GetTickCount();
  RealShell().DelayWithEvents(150);
  const DWORD took = GetTickCount() - start;
  poster.join();
  EXPECT_EQ(g_pings, 1);
  EXPECT_GE(took, 150u);
  EXPECT_LT(took, 2000u);
}

TEST_F(MessageLoopTest, LeavesAQuitRequestForTheMainLoop) {
  PostQuitMessage(3);
  const DWORD start = GetTickCount();
  RealShell().DelayWithEvents(50);
  EXPECT_GE(GetTickCount() - start, 50u);
  MSG m;
  ASSERT_TRUE(PeekMessageW(&m, nullptr, 0, 0, PM_REMOVE));
  EXPECT_EQ(m.message, static_cast<UINT>(WM_QUIT));
  EXPECT_EQ(m.wParam, 3u);
}

BOOL CALLBACK FindVisibleDialog(HWND w, LPARAM found) {
  wchar_t cls[16] = {};
  GetClassNameW(w, cls, 16);
  if (std::wstring(cls) == L"#32770" && IsWindowVisible(w)) {
    *reinterpret_cast<HWND*>(found) = w;
    return FALSE;
  }
  return TRUE;
}

// Presses a button of the next dialog this thread shows, from another
// thread, noting whether `window` was disabled while the dialog was up.
class DialogPresser {
 public:
  DialogPresser(HWND window, int command, const wchar_t* editText = nullptr)
      : thread_([=, this] {
          const DWORD owner = GetWindowThreadProcessId(window, nullptr);
          for (int i = 0; i < 200; ++i) {
            HWND dialog = nullptr;
            EnumThreadWindows(owner, FindVisibleDialog, reinterpret_cast<LPARAM>(&dialog));
            if (dialog) {
              Sleep(200);
              windowWasDisabled_ = !IsWindowEnabled(window);
              if (editText) {
                HWND edit = FindWindowExW(dialog, nullptr, L"Edit", nullptr);
                if (edit) SendMessageW(edit, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(editText));
              }
              PostMessageW(dialog, WM_COMMAND, command, 0);
              return;
            }
            Sleep(50);
          }
        }) {}
  ~DialogPresser() {
    if (thread_.joinable()) thread_.join();
  }
  bool WindowWasDisabled() {
    if (thread_.joinable()) thread_.join();
    return windowWasDisabled_;
  }

 private:
  std::atomic<bool> windowWasDisabled_{false};
  std::thread thread_;
};

TEST_F(MessageLoopTest, MessageBoxGivesTheButtonCodeAndBlocksTheWindow) {
  struct Case {
    std::uint32_t style;
    int command;
    int expected;
  };
  for (const Case c : {Case{kMessageBoxIconError, IDOK, kPressedOk}, Case{MB_OKCANCEL, IDCANCEL, kPressedCancel},
                       Case{MB_YESNO, IDYES, kPressedYes}, Case{MB_YESNO, IDNO, kPressedNo},
                       Case{MB_ABORTRETRYIGNORE, IDRETRY, kPressedRetry}}) {
    DialogPresser presser(window_, c.command);
    // "安装程序已经损坏"
    EXPECT_EQ(RealShell().ShowMessageBox("text", c.style, "\xB0\xB2\xD7\xB0\xB3\xCC\xD0\xF2\xD2\xD1\xBE\xAD\xCB\xF0\xBB\xB5"),
              c.expected)
        << "style " << c.style;
    EXPECT_TRUE(presser.WindowWasDisabled()) << "task-modal box left the window enabled";
    EXPECT_TRUE(IsWindowEnabled(window_));
  }
}

TEST_F(MessageLoopTest, CancelledFolderBrowserGivesNothingAndRestoresTheWindow) {
  SetActiveWindow(window_);
  DialogPresser presser(window_, IDCANCEL);
  EXPECT_EQ(RealShell().BrowseForFolder("title"), "");
  EXPECT_TRUE(presser.WindowWasDisabled());
  EXPECT_TRUE(IsWindowEnabled(window_));
}

TEST_F(MessageLoopTest, FolderBrowserKeepsTheBackslashOfADriveRootOnly) {
  SetActiveWindow(window_);
  for (const auto& [typed, expected] : {std::pair<const wchar_t*, AnsiText>{L"C:\\", "C:\\"},
                                        std::pair<const wchar_t*, AnsiText>{L"C:\\windows", "C:\\windows"}}) {
    DialogPresser presser(window_, IDOK, typed);
    AnsiText chosen = RealShell().BrowseForFolder("title");
    for (char& c : chosen) c = static_cast<char>(c >= 'A' && c <= 'Z' && &c != &chosen[0] ? c - 'A' + 'a' : c);
    EXPECT_EQ(chosen, expected) << "typed " << test::ToUtf8(typed);
  }
}

}  // namespace
}  // namespace sfx::host
