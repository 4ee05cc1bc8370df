#include "text/codepage.h"

#include <gtest/gtest.h>

#include <string>

#include "support/case_name.h"

namespace sfx::text {
namespace {

TEST(CodepageTest, ChineseRoundTrips) {
  const std::string utf8 = "\xE5\xAE\x89\xE8\xA3\x85 setup";  // 安装 setup
  const auto gbk = Utf8ToCp936(utf8);
  ASSERT_TRUE(gbk);
  EXPECT_EQ(*gbk, "\xB0\xB2\xD7\xB0 setup");
  EXPECT_EQ(Cp936ToUtf8(*gbk), utf8);
}

TEST(CodepageTest, RefusesWhatTheCodePageCannotHold) {
  std::size_t bad = 99;
  // "ok " followed by U+1F600, which code page 936 has no byte for.
  EXPECT_FALSE(Utf8ToCp936("ok \xF0\x9F\x98\x80", &bad));
  // Set, and no later than the character (Windows' conversion reports 0).
  EXPECT_LE(bad, 3u);
  EXPECT_FALSE(Utf8ToCp936("\xFF"));  // not UTF-8 at all
}

// The pairs GBK leaves to users or empty are private-use characters to
// Windows, and convert both ways as it converts them.
struct PrivateUseCase {
  const char* what;
  std::string cp936;
  std::string utf8;
};

class PrivateUseTest : public ::testing::TestWithParam<PrivateUseCase> {};

TEST_P(PrivateUseTest, ConvertsBothWaysAsWindowsDoes) {
  const auto& c = GetParam();
  const std::string cp936 = "a" + c.cp936 + "\xB0\xB2", utf8 = "a" + c.utf8 + "\xE5\xAE\x89";  // around: a, 安
  EXPECT_EQ(Cp936ToUtf8(cp936), utf8);
  EXPECT_EQ(Cp936ToUtf8Lossy(cp936), utf8);
  EXPECT_EQ(Utf8ToCp936(utf8), cp936);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, PrivateUseTest,
    ::testing::Values(PrivateUseCase{"AA A1 is U+E000", "\xAA\xA1", "\xEE\x80\x80"},
                      PrivateUseCase{"AF FE ends the first row", "\xAF\xFE", "\xEE\x88\xB3"},          // U+E233
                      PrivateUseCase{"F8 A1 starts the second", "\xF8\xA1", "\xEE\x88\xB4"},           // U+E234
                      PrivateUseCase{"FE FE ends it", "\xFE\xFE", "\xEE\x93\x85"},                     // U+E4C5
                      PrivateUseCase{"A1 40 starts the third", "\xA1\x40", "\xEE\x93\x86"},            // U+E4C6
                      PrivateUseCase{"A1 80 follows A1 7E", "\xA1\x80", "\xEE\x94\x85"},               // U+E505
                      PrivateUseCase{"A7 A0 ends it", "\xA7\xA0", "\xEE\x9D\xA5"},                     // U+E765
                      PrivateUseCase{"A2 AB, the first empty slot", "\xA2\xAB", "\xEE\x9D\xA6"},       // U+E766
                      PrivateUseCase{"A6 D9, an empty slot", "\xA6\xD9", "\xEE\x9E\x8D"},              // U+E78D
                      PrivateUseCase{"FE A0, the last empty slot", "\xFE\xA0", "\xEE\xA1\xA4"}),       // U+E864
    sfx::testing::CaseWhat());

TEST(CodepageTest, LossyConversionMarksBadBytes) {
  const std::string out = Cp936ToUtf8Lossy("a\xB0");
  EXPECT_EQ(out.substr(0, 1), "a");
  EXPECT_NE(out.find("\xEF\xBF\xBD"), std::string::npos);
}

// Once a conversion per bad byte, minutes for a damaged text: one pass now.
TEST(CodepageTest, ALongDamagedTextGetsAMarkPerBadByteInOnePass) {
  std::string bad;
  for (int i = 0; i < 100000; ++i) bad += "\xFF\xD6\xD0";  // a bad byte, then 中
  const std::string utf8 = Cp936ToUtf8Lossy(bad);
  std::string expected;
  for (int i = 0; i < 100000; ++i) expected += "\xEF\xBF\xBD\xE4\xB8\xAD";
  EXPECT_TRUE(utf8 == expected) << "the conversion differs from one mark and one character per triple";
}

}  // namespace
}  // namespace sfx::text
