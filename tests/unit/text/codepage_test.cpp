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
  EXPECT_FALSE(Utf8ToCp936("\xFF"));  // not UTF-8 at all
}

TEST(CodepageTest, LossyConversionMarksBadBytes) {
  const std::string out = Cp936ToUtf8Lossy("a\xB0");
  EXPECT_EQ(out.substr(0, 1), "a");
  EXPECT_NE(out.find("\xEF\xBF\xBD"), std::string::npos);
}

}  // namespace
}  // namespace sfx::text
