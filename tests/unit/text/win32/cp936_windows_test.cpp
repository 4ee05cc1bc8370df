// Our rules for code page 936 against what Windows itself does with the same
// bytes: the strict conversion (MB_ERR_INVALID_CHARS) decides which texts
// are code page 936, the lenient one how a shown text or a file name is cut
// into characters.
#include <windows.h>

#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "support/case_name.h"
#include "unit/text/cp936_cases.h"
#include "text/cp936_character.h"
#include "text/cp936_private_use.h"

namespace sfx::text {
namespace {

using testing::Cp936Case;

constexpr UINT kCp936 = 936;

// Wide characters Windows makes of `bytes`, or -1 when it refuses them.
int Converted(const std::string& bytes, DWORD flags) {
  wchar_t out[8];
  const int n = MultiByteToWideChar(kCp936, flags, bytes.data(), static_cast<int>(bytes.size()), out, 8);
  return n > 0 ? n : -1;
}

// The bytes Windows converts strictly as the first character: the shortest
// start of the text it accepts as one wide character.
std::size_t WindowsStrictLength(const std::string& bytes) {
  for (std::size_t k = 1; k <= 2 && k <= bytes.size(); ++k) {
    if (Converted(bytes.substr(0, k), MB_ERR_INVALID_CHARS) == 1) return k;
  }
  return 0;
}

class Cp936WindowsTest : public ::testing::TestWithParam<Cp936Case> {};

TEST_P(Cp936WindowsTest, WindowsAgreesWithTheTable) {
  const Cp936Case& c = GetParam();
  EXPECT_EQ(WindowsStrictLength(c.bytes), c.strictLength);
  EXPECT_EQ(Converted(c.bytes, MB_ERR_INVALID_CHARS) > 0, IsCp936Text(c.bytes));
  // Leniently the first character's bytes become one wide character.
  EXPECT_EQ(Converted(c.bytes.substr(0, c.convertedStep), 0), 1);
  EXPECT_EQ(IsDBCSLeadByteEx(kCp936, static_cast<BYTE>(c.bytes[0])) != FALSE, IsWindowsLeadByte(c.bytes[0]));
}

INSTANTIATE_TEST_SUITE_P(Cases, Cp936WindowsTest, ::testing::ValuesIn(testing::Cp936Cases()),
                         sfx::testing::CaseWhat());

// Every byte and every pair of bytes: Windows' table and our rule give the
// same answer, and the lenient conversion cuts the pair where we do.
TEST(Cp936WindowsTableTest, EveryByteAndPairAsWindowsConvertsIt) {
  int disagreements = 0;
  for (int a = 0; a < 256; ++a) {
    const std::string one(1, static_cast<char>(a));
    if ((Converted(one, MB_ERR_INVALID_CHARS) > 0) != IsCp936Text(one)) {
      ADD_FAILURE() << "byte " << a;
      ++disagreements;
    }
    for (int b = 0; b < 256 && disagreements < 20; ++b) {
      const std::string pair{static_cast<char>(a), static_cast<char>(b)};
      const bool strict = Converted(pair, MB_ERR_INVALID_CHARS) > 0;
      const int characters = NextConvertedCharacter(pair, 0) == 2 ? 1 : 2;
      if (strict != IsCp936Text(pair) || Converted(pair, 0) != characters) {
        ADD_FAILURE() << "pair " << a << " " << b << ": Windows " << (strict ? "accepts" : "refuses") << " it as "
                      << Converted(pair, 0) << " characters";
        ++disagreements;
      }
    }
  }
  EXPECT_EQ(disagreements, 0);
}

// The private-use characters Windows gives the user-defined rows and GBK's
// empty slots are the ones our converters use where the system's do not.
TEST(Cp936WindowsTableTest, PrivateUseCharactersAreWindows) {
  for (int a = 0x81; a < 0xFF; ++a) {
    for (int b = 0x40; b < 0xFF; ++b) {
      const char pair[2] = {static_cast<char>(a), static_cast<char>(b)};
      wchar_t wide = 0;
      const bool converted = MultiByteToWideChar(kCp936, MB_ERR_INVALID_CHARS, pair, 2, &wide, 1) == 1;
      const bool privateUse = converted && wide >= 0xE000 && wide <= 0xF8FF;
      const auto ours = PrivateUseOfPair(static_cast<unsigned char>(a), static_cast<unsigned char>(b));
      ASSERT_EQ(ours.has_value(), privateUse) << "pair " << a << " " << b;
      if (ours) ASSERT_EQ(*ours, static_cast<char32_t>(wide)) << "pair " << a << " " << b;
    }
  }
  for (char32_t c = 0xE000; c <= 0xE864; ++c) {
    const wchar_t wide = static_cast<wchar_t>(c);
    char bytes[4];
    BOOL lossy = FALSE;
    const int n = WideCharToMultiByte(kCp936, WC_NO_BEST_FIT_CHARS, &wide, 1, bytes, 4, nullptr, &lossy);
    ASSERT_EQ(PairOfPrivateUse(c), lossy ? std::nullopt : std::optional<std::string>(std::string(bytes, n > 0 ? n : 0)))
        << "U+" << std::hex << static_cast<unsigned>(c);
  }
}

}  // namespace
}  // namespace sfx::text
