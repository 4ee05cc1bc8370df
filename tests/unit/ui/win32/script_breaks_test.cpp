// Where long lines may wrap in the display box: the system's script
// analysis, loaded at run time from the system folder, and the plain rule
// the box falls back on without it.
#include "ui/win32/script_breaks.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "host/win32/system_library.h"
#include "support/case_name.h"

namespace sfx::ui::win32 {
namespace {

// '|' marks a place where a line may wrap (before the character after it),
// '_' a white-space character.
std::string Marks(const std::wstring& text, const std::vector<SCRIPT_LOGATTR>& attrs) {
  std::string marks;
  for (std::size_t i = 0; i < text.size(); ++i) marks += attrs[i].fSoftBreak ? '|' : attrs[i].fWhiteSpace ? '_' : '.';
  return marks;
}

std::string PlainMarks(const std::wstring& text) {
  std::vector<SCRIPT_LOGATTR> attrs(text.size());
  FindPlainBreaks(text.c_str(), static_cast<int>(text.size()), attrs.data());
  return Marks(text, attrs);
}

struct PlainCase {
  const char* what;
  std::wstring text;
  std::string marks;
};

class PlainBreaks : public ::testing::TestWithParam<PlainCase> {};

TEST_P(PlainBreaks, WrapWhereALineMayWrap) { EXPECT_EQ(PlainMarks(GetParam().text), GetParam().marks); }

INSTANTIATE_TEST_SUITE_P(
    Cases, PlainBreaks,
    ::testing::Values(PlainCase{"words wrap after their blanks and never inside", L"ab cd  ef", ".._|.__|."},
                    PlainCase{"chinese wraps between any two characters", L"许可协议", ".|||"},
                    PlainCase{"chinese and latin wrap where they meet", L"ab许可cd", "..|||."},
                    PlainCase{"an ideographic space is white space", L"许\x3000可", "._|"},
                    PlainCase{"a character past the basic plane wraps like chinese and is never split", L"a\xD840\xDC00" L"b", ".|.|"},
                    PlainCase{"a tab is white space", L"a\tb", "._|"}),
    sfx::testing::CaseWhat());

// The system's analysis knows more than the plain rule (no line starts with
// a closing comma); the box gets the system's, so the library was found.
TEST(ScriptBreaks, AreTheSystemsWhenItsLibraryCanBeHad) {
  const host::win32::LoadedModule library = host::win32::LoadSystemLibrary(L"usp10.dll");
  using ScriptBreakFn = HRESULT(WINAPI*)(const WCHAR*, int, const SCRIPT_ANALYSIS*, SCRIPT_LOGATTR*);
  const auto scriptBreak = host::win32::SystemFunction<ScriptBreakFn>(library, "ScriptBreak");
  ASSERT_NE(scriptBreak, nullptr);

  const std::wstring text = L"许可，协议。Terms (see 4-b), apply.";
  std::vector<SCRIPT_LOGATTR> system(text.size()), found(text.size());
  SCRIPT_ANALYSIS analysis{};
  analysis.eScript = SCRIPT_UNDEFINED;
  ASSERT_EQ(scriptBreak(text.c_str(), static_cast<int>(text.size()), &analysis, system.data()), S_OK);
  FindScriptBreaks(text.c_str(), static_cast<int>(text.size()), found.data());
  EXPECT_EQ(Marks(text, found), Marks(text, system));
  EXPECT_NE(Marks(text, system), PlainMarks(text)) << "the text does not tell the two rules apart";
}

}  // namespace
}  // namespace sfx::ui::win32
