#include "text/cp936_character.h"

#include <gtest/gtest.h>

#include "support/case_name.h"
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

}  // namespace
}  // namespace sfx::text
