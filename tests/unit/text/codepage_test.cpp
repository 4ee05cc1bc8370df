#include "text/codepage.h"

#include <gtest/gtest.h>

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
