/*
 * Checks how the code page 936 functions split bytes into characters. A shared table gives, for
 * the start of each text, the strict length, the installer's step and the converted step. A second
 * test maps private-use characters to byte pairs and back.
 */
#include "text/cp936_character.h"

#include <gtest/gtest.h>

#include "support/case_name.h"
#include "text/cp936_private_use.h"
#include "unit/text/cp936_cases.h"

namespace sfx::text {
namespace {

using testing::Cp936Case;

class Cp936CharacterTest : public ::testing::TestWithParam<Cp936Case> {};

TEST_P(Cp936CharacterTest, EachWalkTakesTheCharacterAsItShould) {
  const Cp936Case& c = GetParam();
  EXPECT_EQ(Cp936CharacterLength(c.bytes, 0), c.strictLength);
  EXPECT_EQ(NextCharacter(c.bytes, 0), c.installerStep);
  EXPECT_EQ(NextConvertedCharacter(c.bytes, 0), c.convertedStep);
}

INSTANTIATE_TEST_SUITE_P(Cases, Cp936CharacterTest, ::testing::ValuesIn(testing::Cp936Cases()),
                         sfx::testing::CaseWhat());

// Each private-use character has one pair, and that pair gives it back.
TEST(Cp936PrivateUseTest, EveryCharacterRoundTrips) {
  // The loop starts one before U+E000 and ends one past U+E864, so both neighbours must give no
  // pair.
  for (char32_t c = 0xDFFF; c <= 0xE865; ++c) {
    const auto pair = PairOfPrivateUse(c);
    ASSERT_EQ(pair.has_value(), c >= 0xE000 && c <= 0xE864) << std::hex << static_cast<unsigned>(c);
    if (!pair) continue;
    ASSERT_EQ(pair->size(), 2u);
    EXPECT_EQ(Cp936CharacterLength(*pair, 0), 2u);
    EXPECT_EQ(PrivateUseOfPair(static_cast<unsigned char>((*pair)[0]), static_cast<unsigned char>((*pair)[1])), c)
        << std::hex << static_cast<unsigned>(c);
  }
}

}  // namespace
}  // namespace sfx::text
