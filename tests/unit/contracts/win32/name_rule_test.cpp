// The name rule against the system's own: Windows compares file names
// ignoring case unit by unit (CompareStringOrdinal), and the rule must
// agree with it for every character code page 936 holds and for every
// unit whose case partner is one of them.
#include <windows.h>

#include <gtest/gtest.h>

#include <set>

#include "host/name_comparison.h"
#include "text/win32/wide_text.h"

namespace sfx::host {
namespace {

bool SystemSays(char16_t a, char16_t b) {
  const wchar_t x = static_cast<wchar_t>(a), y = static_cast<wchar_t>(b);
  return CompareStringOrdinal(&x, 1, &y, 1, TRUE) == CSTR_EQUAL;
}

char16_t CaseOf(char16_t unit, bool upper) {
  wchar_t c = static_cast<wchar_t>(unit);
  upper ? CharUpperBuffW(&c, 1) : CharLowerBuffW(&c, 1);
  return static_cast<char16_t>(c);
}

bool RuleSays(char16_t a, char16_t b) {
  return SameNameIgnoringCase(std::u16string_view(&a, 1), std::u16string_view(&b, 1));
}

TEST(NameRuleTest, AgreesWithTheSystemOnEveryCodePage936CharacterAndItsCasePartners) {
  std::set<char16_t> folded;  // the upper cases code page 936 letters reach
  int characters = 0;
  for (unsigned first = 0x20; first < 0xFF; ++first) {
    for (unsigned second = first < 0x81 ? 0 : 0x40; second < (first < 0x81 ? 1 : 0xFF); ++second) {
      std::string bytes(1, static_cast<char>(first));
      if (first >= 0x81) bytes.push_back(static_cast<char>(second));
      const std::wstring wide = text::win32::Cp936ToWide(bytes);
      if (wide.size() != 1 || wide[0] == 0xFFFD || (first >= 0x81 && second == 0x7F)) continue;
      ++characters;
      const char16_t x = static_cast<char16_t>(wide[0]);
      folded.insert(FoldedName(std::u16string_view(&x, 1))[0]);
      for (const char16_t partner : {CaseOf(x, true), CaseOf(x, false), FoldedName(std::u16string_view(&x, 1))[0]}) {
        EXPECT_EQ(RuleSays(x, partner), SystemSays(x, partner)) << std::hex << unsigned{x} << " / " << unsigned{partner};
      }
    }
  }
  EXPECT_GT(characters, 20000);
  // Units outside the code page whose upper case is one of those letters'.
  for (unsigned u = 0x80; u <= 0xFFFF; ++u) {
    if (u >= 0xD800 && u < 0xE000) continue;
    const char16_t unit = static_cast<char16_t>(u);
    const char16_t upper = CaseOf(unit, true);
    if (upper != unit && folded.count(upper)) {
      EXPECT_EQ(RuleSays(unit, upper), SystemSays(unit, upper)) << std::hex << u << " / " << unsigned{upper};
    }
  }
}

}  // namespace
}  // namespace sfx::host
