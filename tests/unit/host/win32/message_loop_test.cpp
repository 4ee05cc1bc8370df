// DelayWithEvents, ShowMessageBox and BrowseForFolder: everything that runs
// window messages while the installer waits, on a real window.
#include <windows.h>

#include <gtest/gtest.h>

#include <commctrl.h>

#include <atomic>
#include <functional>
#include <vector>
#include <thread>

#include "host/shell.h"
#include "host/win32/message_pump.h"
#include "text/win32/wide_text.h"
#include "win32_test_support.h"

namespace sfx::host {
namespace {

// Messages from WM_APP up are left to applications, so Windows itself sends none with this number.
constexpr UINT kPing = WM_APP + 1;

int g_pings = 0;
int g_paints = 0;

// Counts the two messages the tests watch. BeginPaint and EndPaint clear the invalid area; without
// them Windows would go on producing WM_PAINT for the same request.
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

// Gives each test a new visible window on the test's own thread, which is therefore the thread
// that has to run its messages.
class MessageLoopTest : public ::testing::Test {
 protected:
  void SetUp() override {
    WNDCLASSW cls{};
    cls.lpfnWndProc = CountingProc;
    cls.hInstance = GetModuleHandleW(nullptr);
    cls.lpszClassName = L"SfxHostTestWindow";
    // The class outlives the window, so from the second test on this call fails and the window is
    // made from the first registration.
    RegisterClassW(&cls);
    window_ = CreateWindowW(L"SfxHostTestWindow", L"sfx host test", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 10, 10, 300,
                            200, nullptr, nullptr, cls.hInstance, nullptr);
    ASSERT_NE(window_, nullptr);
    // Runs the messages that creating and showing the window left behind, first paint included,
    // before the counters are cleared. Otherwise they would be counted in the test.
    win32::ProcessPendingMessages();
    g_pings = g_paints = 0;
  }
  void TearDown() override {
    DestroyWindow(window_);
    MSG m;
    // Empties the queue so that no leftover message, such as a quit request, reaches the next
    // test.
    while (PeekMessageW(&m, nullptr, 0, 0, PM_REMOVE)) {
    }
  }
  HWND window_ = nullptr;
};

TEST_F(MessageLoopTest, ZeroOrNegativeDelaysReturnAtOnceWithoutHandlingEvents) {
  // The message stays queued through both calls that return at once; the 10 ms delay then handles
  // it, which shows it was there all along.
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
  // A lower bound, since Windows may ask for further repaints of its own.
  EXPECT_GE(g_paints, 1);
}

TEST_F(MessageLoopTest, HandlesEventsAsTheyArriveAndWaitsTheWholeTime) {
  std::thread poster([w = window_] {
    // The message arrives 40 ms into a wait of 150 ms, so it is handled only if the wait keeps
    // looking at the queue. The upper limit of two seconds leaves room for a busy machine.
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
  // Takes the quit request out of the queue; the exit code given to PostQuitMessage arrives in
  // wParam.
  ASSERT_TRUE(PeekMessageW(&m, nullptr, 0, 0, PM_REMOVE));
  EXPECT_EQ(m.message, static_cast<UINT>(WM_QUIT));
  EXPECT_EQ(m.wParam, 3u);
}

// The LPARAM carries the address of the caller's HWND, which stays null if nothing matches.
// "#32770" is the window class of standard Windows dialogs, and returning FALSE stops the
// enumeration at the first match.
BOOL CALLBACK FindVisibleDialog(HWND w, LPARAM found) {
  wchar_t cls[16] = {};
  GetClassNameW(w, cls, 16);
  if (std::wstring(cls) == L"#32770" && IsWindowVisible(w)) {
    *reinterpret_cast<HWND*>(found) = w;
    return FALSE;
  }
  return TRUE;
}

// Acts on the next dialog this thread shows, from another thread, noting
// whether `window` was disabled while the dialog was up.
class DialogPresser {
 public:
  // A second thread is needed because the call under test blocks the test's thread until the
  // dialog closes. It looks up to 200 times, 50 ms apart, so for about ten seconds, and then gives
  // up without acting.
  DialogPresser(HWND window, std::function<void(HWND dialog)> act)
      : thread_([=, this] {
          const DWORD owner = GetWindowThreadProcessId(window, nullptr);
          for (int i = 0; i < 200; ++i) {
            HWND dialog = nullptr;
            EnumThreadWindows(owner, FindVisibleDialog, reinterpret_cast<LPARAM>(&dialog));
            if (dialog) {
              Sleep(200);
              // Read before acting, because closing the dialog enables the window again.
              windowWasDisabled_ = !IsWindowEnabled(window);
              act(dialog);
              return;
            }
            Sleep(50);
          }
        }) {}
  // Posts the command a click on that button would send, without waiting for the dialog to handle
  // it.
  DialogPresser(HWND window, int command)
      : DialogPresser(window, [command](HWND dialog) { PostMessageW(dialog, WM_COMMAND, command, 0); }) {}
  // Destroying a std::thread that is still joinable would terminate the test program.
  ~DialogPresser() {
    if (thread_.joinable()) thread_.join();
  }
  // Waits for the thread first, so the answer is final. The joinable check lets this and the
  // destructor both join.
  bool WindowWasDisabled() {
    if (thread_.joinable()) thread_.join();
    return windowWasDisabled_;
  }

 private:
  // Must stay declared before thread_: members are initialised in this order, and the thread
  // writes to this one.
  std::atomic<bool> windowWasDisabled_{false};
  std::thread thread_;
};

std::wstring ItemText(HWND tree, HTREEITEM item) {
  wchar_t text[MAX_PATH] = {};
  TVITEMW tv{};
  tv.mask = TVIF_TEXT;
  tv.hItem = item;
  tv.pszText = text;
  tv.cchTextMax = MAX_PATH;
  SendMessageW(tree, TVM_GETITEMW, 0, reinterpret_cast<LPARAM>(&tv));
  return text;
}

// Breadth-first through the folder tree, expanding as a user would, to the
// first item whose text `matches`.
HTREEITEM FindTreeItem(HWND tree, HTREEITEM from, const std::function<bool(const std::wstring&)>& matches) {
  std::vector<std::pair<HTREEITEM, int>> queue{{from, 0}};
  for (std::size_t i = 0; i < queue.size(); ++i) {
    // A copy, not a reference: the push_back below may move the vector's contents. The outer loop
    // uses an index for the same reason.
    const auto [item, depth] = queue[i];
    if (matches(ItemText(tree, item))) return item;
    // Items at depth 3 are compared but not expanded, which keeps the walk from spreading over the
    // whole disk.
    if (depth == 3) continue;
    // The folder dialog fills in an item's children when it is expanded, so this has to come
    // before asking for the first child.
    SendMessageW(tree, TVM_EXPAND, TVE_EXPAND, reinterpret_cast<LPARAM>(item));
    for (auto child = reinterpret_cast<HTREEITEM>(SendMessageW(tree, TVM_GETNEXTITEM, TVGN_CHILD, reinterpret_cast<LPARAM>(item)));
         child; child = reinterpret_cast<HTREEITEM>(SendMessageW(tree, TVM_GETNEXTITEM, TVGN_NEXT, reinterpret_cast<LPARAM>(child)))) {
      queue.push_back({child, depth + 1});
    }
  }
  return nullptr;
}

// Picks drive C: (and below it `subfolder`, when given) in the folder
// dialog's tree and confirms.
void PickOnDriveC(HWND dialog, const std::wstring& subfolder) {
  HWND tree = FindWindowExW(dialog, nullptr, WC_TREEVIEWW, nullptr);
  if (!tree) return;
  auto root = reinterpret_cast<HTREEITEM>(SendMessageW(tree, TVM_GETNEXTITEM, TVGN_ROOT, 0));
  // Searches for "C:" within the text, since a drive is usually shown with a label around its
  // letter.
  HTREEITEM item = FindTreeItem(tree, root, [](const std::wstring& t) { return t.find(L"C:") != std::wstring::npos; });
  if (item && !subfolder.empty()) {
    item = FindTreeItem(tree, item, [&](const std::wstring& t) { return _wcsicmp(t.c_str(), subfolder.c_str()) == 0; });
  }
  if (item) SendMessageW(tree, TVM_SELECTITEM, TVGN_CARET, reinterpret_cast<LPARAM>(item));
  // Posted even when no item was found, so the dialog closes and the test's comparison shows the
  // wrong folder.
  PostMessageW(dialog, WM_COMMAND, IDOK, 0);
}

TEST_F(MessageLoopTest, MessageBoxGivesTheButtonCodeAndBlocksTheWindow) {
  struct Case {
    std::uint32_t style;
    int command;
    int expected;
  };
  for (const Case c : {Case{kMessageBoxIconError, IDOK, kPressedOk}, Case{MB_OKCANCEL, IDCANCEL, kPressedCancel},
                       Case{MB_YESNO, IDYES, kPressedYes}, Case{MB_YESNO, IDNO, kPressedNo},
                       Case{MB_ABORTRETRYIGNORE, IDRETRY, kPressedRetry}}) {
    // Has to be running before the message box opens, since ShowMessageBox returns only after a
    // button is pressed. Its destructor ends the thread before the next case starts.
    DialogPresser presser(window_, c.command);
    // "测试消息框", a title no other test's window has
    EXPECT_EQ(RealShell().ShowMessageBox("text", c.style, "\xB2\xE2\xCA\xD4\xCF\xFB\xCF\xA2\xBF\xF2"),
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
  {
    // The inner block joins this presser's thread before the second dialog opens, so two pressers
    // never compete for one dialog.
    DialogPresser presser(window_, [](HWND dialog) { PickOnDriveC(dialog, L""); });
    EXPECT_EQ(RealShell().BrowseForFolder("title"), "C:\\");
  }
  {
    DialogPresser presser(window_, [](HWND dialog) { PickOnDriveC(dialog, L"windows"); });
    AnsiText chosen = RealShell().BrowseForFolder("title");
    // CharLowerA changes the string in place and returns it, so the comparison does not depend on
    // how the system spells the folder.
    EXPECT_EQ(CharLowerA(chosen.data()), std::string("c:\\windows"));
    EXPECT_TRUE(presser.WindowWasDisabled());
  }
  EXPECT_TRUE(IsWindowEnabled(window_));
}

}  // namespace
}  // namespace sfx::host
