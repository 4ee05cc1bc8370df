/*
 * Checks MD5 against reference digests and for independence from how the input is split, then uses
 * it to test the integrity text built on it. Exact integrity texts are compared only under the
 * default salt. The shape test needs no known salt, because it relies on how the text relates to
 * the plain digest and on what single changed bytes do to it.
 */
#include "package/integrity_text.h"

#include <gtest/gtest.h>

#include "package/md5.h"
#include "sfxkit/integrity_salt.h"
#include "support/case_name.h"

namespace sfx::package {
namespace {

struct Md5Case {
  const char* what;
  std::string input;
  const char* hex;
};

class Md5Rfc1321Test : public ::testing::TestWithParam<Md5Case> {};

TEST_P(Md5Rfc1321Test, MatchesTheReferenceSuite) { EXPECT_EQ(Md5Hex(GetParam().input), GetParam().hex); }

// MD5 pads with one marker byte and an 8-byte length up to a multiple of 64. The lengths here
// cover both outcomes: 26 bytes pad within one block, while 62 + 1 + 8 = 71 spills into a second.
INSTANTIATE_TEST_SUITE_P(
    Suite, Md5Rfc1321Test,
    ::testing::Values(Md5Case{"the empty message", "", "d41d8cd98f00b204e9800998ecf8427e"},
                      Md5Case{"one letter", "a", "0cc175b9c0f1b6a831c399e269772661"},
                      Md5Case{"three letters", "abc", "900150983cd24fb0d6963f7d28e17f72"},
                      Md5Case{"two words", "message digest", "f96b697d7cb7938d525a2f31aaf161d0"},
                      Md5Case{"the alphabet", "abcdefghijklmnopqrstuvwxyz", "c3fcd3d76192e4007dfb496cca67e13b"},
                      Md5Case{"letters and digits", "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789",
                              "d174ab98d277d9f5a5611c2c9f419d9f"},
                      Md5Case{"eighty digits",
                              "1234567890123456789012345678901234567890123456789012345678901234567890123456"
                              "7890",
                              "57edf4a22be3c955ac49da2e2107b67a"}),
    sfx::testing::CaseWhat());

TEST(Md5Test, PiecesGiveTheSameDigestAsOneRun) {
  std::string data(1000, '\0');
  // 7 is odd, so the values repeat only after 256 bytes and neighbouring 64-byte blocks differ.
  for (std::size_t i = 0; i < data.size(); ++i) data[i] = static_cast<char>(i * 7);
  // The second Update meets a block that is empty, nearly full or just completed: 63 leaves room
  // for one byte, 65 leaves one pending.
  for (std::size_t split : {0u, 1u, 55u, 56u, 63u, 64u, 65u, 999u}) {
    Md5 md5;
    md5.Update(ByteView(data).substr(0, split));
    md5.Update(ByteView(data).substr(split));
    Md5 whole;
    whole.Update(data);
    EXPECT_EQ(md5.Finish(), whole.Finish()) << split;
  }
}

// Once a crash: an empty view that points nowhere is no bytes.
TEST(Md5Test, AnEmptyViewThatPointsNowhereHashesAsNoBytes) {
  Md5 md5;
  md5.Update(ByteView{});
  md5.Update(ByteView(nullptr, 0));
  EXPECT_EQ(md5.FinishHex(), "d41d8cd98f00b204e9800998ecf8427e");
}

// The salt that the build uses unless it is configured otherwise; the known
// answers below were computed independently for it.
constexpr std::string_view kDefaultSalt =
    "sfxkit-salt-v1 \xB0\xB2\xD7\xB0\xB0\xFC\xCD\xEA\xD5\xFB\xD0\xD4\xD0\xA3\xD1\xE9\xD1\xCE\xD6\xB5\xA3\xBA"
    "\xB4\xF2\xB0\xFC\xB9\xA4\xBE\xDF\xD3\xEB\xB0\xB2\xD7\xB0\xB3\xCC\xD0\xF2\xB9\xB2\xD3\xC3\xB4\xCB\xD6\xB5"
    "\xA3\xAC\xB6\xFE\xD5\xDF\xB1\xD8\xD0\xEB\xD2\xBB\xD6\xC2\xA1\xA3";

TEST(IntegrityTextTest, KnownAnswersForTheDefaultSalt) {
  ASSERT_EQ(kIntegritySalt.size(), 79u);
  if (kIntegritySalt != kDefaultSalt) GTEST_SKIP() << "built with another SFXKIT_INTEGRITY_SALT";
  EXPECT_EQ(ComputeIntegrityText(""), "f8427e8b4eaa068aeef6a11ab1c1be13f425f84865ee98f7ee98f7");
  EXPECT_EQ(ComputeIntegrityText("abc"), "e17f721f9432e37d75fe67c1a40bded41c123ea93ef83520f83520");
}

TEST(IntegrityTextTest, ShapeAndSensitivity) {
  const std::string data = "<pic>\x89PNG</pic>";
  const AnsiText t = ComputeIntegrityText(data);
  ASSERT_EQ(t.size(), 54u);
  EXPECT_EQ(t.find_first_not_of("0123456789abcdef"), std::string::npos);
  // The first six characters are the tail of the plain digest, the last six
  // repeat the tail of the third.
  EXPECT_EQ(t.substr(0, 6), Md5Hex(data).substr(26));
  EXPECT_EQ(t.substr(48), t.substr(42, 6));
  // Flipping the lowest bit changes the byte whatever it was, so each position in turn has to
  // influence the text, including the first and last.
  for (std::size_t i = 0; i < data.size(); ++i) {
    std::string changed = data;
    changed[i] ^= 1;
    EXPECT_NE(ComputeIntegrityText(changed), t) << i;
  }
}

}  // namespace
}  // namespace sfx::package
