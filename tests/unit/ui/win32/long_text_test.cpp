// A page text too long to lay out at once, in the real installer window
// under Wine: it shows its beginning at once, the rest follows between
// events, the lines wrap where they would had it gone in whole, the reader
// keeps their place, and the logic reads the whole text back all along.
// A line too long to lay out quickly is shown broken, and read back whole.
#include <gtest/gtest.h>
#include <windows.h>

#include <algorithm>
#include <string>
#include <vector>

#include "support/no_events.h"
#include "text/shown_text_limits.h"
#include "text/win32/wide_text.h"
#include "ui/text_pieces.h"
#include "ui/win32/win32_installer_window.h"

namespace sfx::ui::win32 {
namespace {

using ui::Control;
using ui::Property;

using sfx::testing::NoEvents;

BOOL CALLBACK FindDisplayBox(HWND h, LPARAM found) {
  if ((GetWindowLongW(h, GWL_STYLE) & ES_MULTILINE) == 0) return TRUE;
  *reinterpret_cast<HWND*>(found) = h;
  return FALSE;
}

// Chinese and English paragraphs of many lengths, some wrapping over
// several rows, with the punctuation that line breaking treats specially.
AnsiText LongText(std::size_t characters) {
  const std::wstring chinese = L"本软件许可协议是您与软件作者之间的法律协议，（请仔细阅读）“全部条款”。";
  const std::wstring english = L"Licence terms apply to every copy (including back-ups); see section 4-b. ";
  std::wstring text;
  for (int i = 0; text.size() < characters; ++i) {
    const int repeat = 1 + (i * 7) % 9;
    for (int r = 0; r < repeat; ++r) text += (i + r) % 3 == 0 ? english : chinese;
    text += std::to_wstring(i) + L"\r\n";
    if (i % 5 == 0) text += L"\r\n";
  }
  return text::win32::WideToCp936(text);
}

class LongTextTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(window_.Create(events_));
    EnumChildWindows(window_.WindowHandle(), FindDisplayBox, reinterpret_cast<LPARAM>(&box_));
    ASSERT_NE(box_, nullptr);
  }
  void TearDown() override {
    if (window_.Exists()) DestroyWindow(window_.WindowHandle());
    MSG m;
    while (PeekMessageW(&m, nullptr, 0, 0, PM_REMOVE)) {
    }
  }
  std::size_t InBox() const { return static_cast<std::size_t>(GetWindowTextLengthW(box_)); }
  // Handles messages as the installer's loop does until the box holds
  // `characters` (the limit only bounds a hang).
  bool PumpUntilInBox(std::size_t characters) {
    const DWORD start = GetTickCount();
    MSG m;
    while (InBox() < characters && GetTickCount() - start < 120000) {
      if (PeekMessageW(&m, nullptr, 0, 0, PM_REMOVE)) {
        DispatchMessageW(&m);
      } else {
        MsgWaitForMultipleObjects(0, nullptr, FALSE, 50, QS_ALLINPUT);
      }
    }
    return InBox() >= characters;
  }
  // Where each row of the box starts, for the rows that start before `limit`.
  std::vector<LRESULT> RowStarts(LRESULT limit) const {
    std::vector<LRESULT> starts;
    for (WPARAM row = 0;; ++row) {
      const LRESULT at = SendMessageW(box_, EM_LINEINDEX, row, 0);
      if (at < 0 || at >= limit) return starts;
      starts.push_back(at);
    }
  }
  void SetText(const AnsiText& text) { window_.SetProperty(Control::编辑框显示内容, Property::kText, text); }

  Win32InstallerWindow window_{WindowResources{GetModuleHandleW(nullptr), L"DEFAULT_ICON", L"HAND_CURSOR", ""}};
  NoEvents events_;
  HWND box_ = nullptr;
};

TEST_F(LongTextTest, ALongTextShowsItsBeginningAtOnceAndTheRestBetweenEvents) {
  const AnsiText text = LongText(ui::kWholeTextCharacters + 40000);
  const std::size_t characters = text::win32::Cp936ToWide(text).size();
  SetText(text);
  EXPECT_LE(InBox(), ui::kFirstPieceCharacters);
  EXPECT_GT(InBox(), ui::kFirstPieceCharacters / 2);
  // The logic reads the whole text, whatever is in the box yet.
  EXPECT_EQ(window_.GetText(Control::编辑框显示内容, Property::kText), text);
  ASSERT_TRUE(PumpUntilInBox(characters));
  EXPECT_EQ(text::win32::WideToCp936(WindowText(box_)), text);
}

TEST_F(LongTextTest, RowsWrapWhereTheyWouldHadTheTextGoneInWhole) {
  const AnsiText text = LongText(ui::kWholeTextCharacters + 20000);
  const std::wstring wide = text::win32::Cp936ToWide(text);
  // Cut at a line end below the whole-text size: the box's own rule.
  const std::size_t cut = wide.rfind(L"\r\n", ui::kWholeTextCharacters - 100) + 2;
  SetText(text::win32::WideToCp936(wide.substr(0, cut)));
  const std::vector<LRESULT> whole = RowStarts(static_cast<LRESULT>(cut) - 2);
  ASSERT_GT(whole.size(), 1000u);

  SetText(text);
  const std::vector<LRESULT> first = RowStarts(static_cast<LRESULT>(InBox()) - 2);
  ASSERT_GT(first.size(), 200u);
  EXPECT_TRUE(std::equal(first.begin(), first.end(), whole.begin()));
  ASSERT_TRUE(PumpUntilInBox(wide.size()));
  EXPECT_EQ(RowStarts(static_cast<LRESULT>(cut) - 2), whole);
}

TEST_F(LongTextTest, TheReaderKeepsTheirPlaceAndTheLogicItsText) {
  const AnsiText text = LongText(ui::kWholeTextCharacters + 20000);
  const std::size_t characters = text::win32::Cp936ToWide(text).size();
  SetText(text);
  // Selecting scrolls the selection into view: the scroll comes after.
  SendMessageW(box_, EM_SETSEL, 100, 120);
  SendMessageW(box_, EM_LINESCROLL, 0, 40);
  ASSERT_EQ(SendMessageW(box_, EM_GETFIRSTVISIBLELINE, 0, 0), 40);
  ASSERT_TRUE(PumpUntilInBox(characters));
  EXPECT_EQ(SendMessageW(box_, EM_GETFIRSTVISIBLELINE, 0, 0), 40);
  DWORD from = 0, to = 0;
  SendMessageW(box_, EM_GETSEL, reinterpret_cast<WPARAM>(&from), reinterpret_cast<LPARAM>(&to));
  EXPECT_EQ(from, 100u);
  EXPECT_EQ(to, 120u);

  // The install page's move: the box does not lay the whole text out again
  // at once, yet still holds it all, and a new text replaces it for good.
  SetText(LongText(ui::kWholeTextCharacters * 3));
  window_.MoveControl(Control::编辑框显示内容, std::nullopt, std::nullopt, std::nullopt, 216);
  EXPECT_LE(InBox(), ui::kFirstPieceCharacters);
  EXPECT_EQ(window_.GetText(Control::编辑框显示内容, Property::kText), LongText(ui::kWholeTextCharacters * 3));
  SetText("short");
  MSG m;
  for (int i = 0; i < 20; ++i)
    while (PeekMessageW(&m, nullptr, 0, 0, PM_REMOVE)) DispatchMessageW(&m);
  EXPECT_EQ(WindowText(box_), L"short");
  EXPECT_EQ(window_.GetText(Control::编辑框显示内容, Property::kText), "short");
}

// One paragraph of 5,000 and of 50,000 characters, in words and in Chinese:
// the box starts at its first row, wraps it, and holds it with breaks of
// its own between rows of at most the limit; the logic reads back the text
// as set, also after appending to it as the status log does, and after the
// install page's move of the box.
TEST_F(LongTextTest, ALongLineIsShownBrokenAndReadBackAsSet) {
  const std::wstring units[] = {L"Licence terms apply to every copy. ", L"本软件许可协议是您与软件作者之间的法律协议。"};
  for (const std::size_t characters : {5000u, 50000u}) {
    for (const std::wstring& unit : units) {
      std::wstring line;
      while (line.size() < characters) line += unit;
      line.resize(characters);
      const AnsiText text = text::win32::WideToCp936(line);
      SetText(text);
      ASSERT_TRUE(PumpUntilInBox(characters));
      const std::wstring shown = WindowText(box_);
      std::wstring joined;
      for (std::size_t start = 0, end; start <= shown.size(); start = end + 2) {
        end = std::min(shown.find(L"\r\n", start), shown.size());
        EXPECT_LE(end - start, text::kMaxShownLineCharacters);
        joined += shown.substr(start, end - start);
      }
      EXPECT_EQ(joined, line) << characters;
      EXPECT_GT(shown.size(), line.size()) << "no line was broken";
      EXPECT_EQ(SendMessageW(box_, EM_GETFIRSTVISIBLELINE, 0, 0), 0);
      // Wrapped: far more rows than the shown copy has lines.
      const auto rows = static_cast<std::size_t>(SendMessageW(box_, EM_GETLINECOUNT, 0, 0));
      EXPECT_GT(rows, characters / 200) << characters;
      EXPECT_EQ(window_.GetText(Control::编辑框显示内容, Property::kText), text);

      const AnsiText logged = text + "\xD5\xFD\xD4\xDA\r\n\r\n";  // 正在
      SetText(window_.GetText(Control::编辑框显示内容, Property::kText) + "\xD5\xFD\xD4\xDA\r\n\r\n");
      EXPECT_EQ(window_.GetText(Control::编辑框显示内容, Property::kText), logged);
      window_.MoveControl(Control::编辑框显示内容, std::nullopt, std::nullopt, std::nullopt, 216);
      EXPECT_EQ(window_.GetText(Control::编辑框显示内容, Property::kText), logged);
      window_.MoveControl(Control::编辑框显示内容, std::nullopt, std::nullopt, std::nullopt, 300);
    }
  }
  SetText("short");
  EXPECT_EQ(WindowText(box_), L"short");
  EXPECT_EQ(window_.GetText(Control::编辑框显示内容, Property::kText), "short");
}

}  // namespace
}  // namespace sfx::ui::win32
