#include "host/browser_command.h"

#include <gtest/gtest.h>

namespace sfx::host {
namespace {

TEST(QuotedAddressArgumentTest, KeepsTheAddressOneArgument) {
  EXPECT_EQ(QuotedAddressArgument("http://example.com/a?b=1&c=2"), "\"http://example.com/a?b=1&c=2\"");
  EXPECT_EQ(QuotedAddressArgument("http://x/a b"), "\"http://x/a b\"");
  // A quote would end the argument early and let the rest become arguments.
  EXPECT_EQ(QuotedAddressArgument("http://x/\" --new-window evil"), "\"http://x/%22 --new-window evil\"");
  // A trailing backslash would escape the closing quote.
  EXPECT_EQ(QuotedAddressArgument("http://x\\"), "\"http://x\\\\\"");
}

TEST(QuotedAddressArgumentTest, LeavesTheSecondByteOfAChineseCharacterAlone) {
  // "\x95\x5C" is one character whose second byte is a backslash; "\xA1\x22"
  // is not a quote either.
  EXPECT_EQ(QuotedAddressArgument("http://x/\x95\x5C"), "\"http://x/\x95\x5C\"");
  EXPECT_EQ(QuotedAddressArgument("http://x/\xA1\x22"), "\"http://x/\xA1\x22\"");
}

}  // namespace
}  // namespace sfx::host
