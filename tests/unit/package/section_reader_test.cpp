/*
 * Covers the two ways of finding tagged sections: a plain search over bytes in memory, and an
 * index built in one pass through a window. The plain search is pinned first by literal cases,
 * then ReadPackage is checked on top of it for defaults, zero bytes and a round trip through the
 * writer. The index is last and has no literal answers of its own: it is compared with the plain
 * search, so a change to that search moves the expectation of both.
 */
#include "package/section_reader.h"

#include <gtest/gtest.h>

#include "package/package_tags.h"
#include "package/package_texts.h"
#include "package/package_writer.h"
#include "package/tag_index.h"
#include "support/case_name.h"

namespace sfx::package {
namespace {

struct SectionCase {
  const char* what;
  std::string buffer;
  std::string expected;
};

class SectionBetweenTest : public ::testing::TestWithParam<SectionCase> {};

TEST_P(SectionBetweenTest, ReadsFirstStartToNextEnd) {
  EXPECT_EQ(SectionBetween(GetParam().buffer, "<a>", "</a>"), GetParam().expected) << GetParam().what;
}

// The search for the end tag begins after the start tag: in "</a><a>z</a>" the content starts at
// index 7, so the end tag at 0 is passed over. The zero-byte case needs explicit lengths, as a
// plain literal would stop at the zero.
INSTANTIATE_TEST_SUITE_P(
    Cases, SectionBetweenTest,
    ::testing::Values(SectionCase{"plain section", "x<a>hello</a>y", "hello"},
                      SectionCase{"end tag missing reads empty", "<a>hello", ""},
                      SectionCase{"start tag missing reads empty", "hello</a>", ""},
                      SectionCase{"end right after start reads empty", "<a></a>", ""},
                      SectionCase{"first start tag wins, ends at first end after it", "<a>1</a><a>2</a>", "1"},
                      SectionCase{"end tag before the start tag is not used", "</a><a>z</a>", "z"},
                      SectionCase{"zero bytes are content", std::string("<a>\0\1</a>", 9), std::string("\0\1", 2)}),
    sfx::testing::CaseWhat());

TEST(ReadPackageTest, EmptyTextsTakeDefaultsAndNothingElseDoes) {
  const ByteBuffer data = BuildInstallData({}, "PK");
  const PackageSettings s = ReadPackage(data);
  // The archive is returned as a range, not as bytes, so it has to be sliced from the same buffer
  // that ReadPackage was given.
  EXPECT_EQ(Slice(data, s.archive), "PK");
  EXPECT_EQ(s.licenceTitle, texts::kLicenceTitle);
  EXPECT_EQ(s.licenceText, texts::kLicenceText);
  EXPECT_EQ(s.installTitle, texts::kInstallTitle);
  EXPECT_EQ(s.installText, texts::kInstallText);
  for (const auto* field : {&s.runAfterInstall, &s.processesToEnd, &s.shortcutSpec, &s.softwareName, &s.errorPage})
    EXPECT_EQ(*field, "");
  EXPECT_TRUE(s.icon.empty());
  EXPECT_TRUE(s.cover.empty());
}

TEST(ReadPackageTest, TextsAreCutAtZeroAndNeverTrimmed) {
  std::string data;
  // The length 7 keeps the bytes after the zero in the section; the reader has to drop them, yet
  // keep the leading space.
  data += std::string(tags::kLicenceTitleStart) + std::string(" T\0rest", 7) + std::string(tags::kLicenceTitleEnd);
  data += std::string(tags::kSoftwareNameStart) + " Name \r\n" + std::string(tags::kSoftwareNameEnd);
  data += std::string(tags::kIconStart) + std::string("\0\0\1\0", 4) + std::string(tags::kIconEnd);
  const PackageSettings s = ReadPackage(data);
  EXPECT_EQ(s.licenceTitle, " T");
  EXPECT_EQ(s.softwareName, " Name \r\n");
  EXPECT_EQ(s.icon, std::string("\0\0\1\0", 4));  // byte fields keep their zeros
}

// No two fields share a value, so a pair of swapped tags in the writer or the reader shows up as a
// mismatch.
TEST(ReadPackageTest, FieldsRoundTripThroughTheWriter) {
  const std::string archive("PK\3\4\0\0", 6), icon("\0\0\1\0", 4);
  PackageSettings in;
  in.licenceTitle = "L";
  in.licenceText = "\xD0\xED\xBF\xC9";
  in.installTitle = "I";
  in.installText = "notice";
  in.icon = icon;
  in.cover = "BMxxxxxx";
  in.runAfterInstall = "App\\app.exe";
  in.processesToEnd = "a.exe,b.exe";
  in.shortcutSpec = "App\\app.exe|App|desc";
  in.softwareName = "App";
  in.errorPage = "https://example.invalid/help";
  const ByteBuffer data = BuildInstallData(in, archive);
  const PackageSettings s = ReadPackage(data);
  EXPECT_EQ(Slice(data, s.archive), archive);
  EXPECT_EQ(s.licenceTitle, in.licenceTitle);
  EXPECT_EQ(s.licenceText, in.licenceText);
  EXPECT_EQ(s.installTitle, in.installTitle);
  EXPECT_EQ(s.installText, in.installText);
  EXPECT_EQ(s.icon, in.icon);
  EXPECT_EQ(s.cover, in.cover);
  EXPECT_EQ(s.runAfterInstall, in.runAfterInstall);
  EXPECT_EQ(s.processesToEnd, in.processesToEnd);
  EXPECT_EQ(s.shortcutSpec, in.shortcutSpec);
  EXPECT_EQ(s.softwareName, in.softwareName);
  EXPECT_EQ(s.errorPage, in.errorPage);
}


// The one-pass index must answer exactly as plain searches do, also for
// blocks whose contents hold tag bytes, and wherever window edges fall: a
// window just longer than the longest tag puts an edge inside every tag.
TEST(TagIndexTest, AgreesWithPlainSearchesInWindowsOfEverySize) {
  const std::string as(tags::kArchiveStart), ae(tags::kArchiveEnd), ts(tags::kLicenceTitleStart),
      te(tags::kLicenceTitleEnd);
  // In the third block the archive holds an end tag of the other kind, which must stay content
  // there and must not close the title that starts later: the answers are that tag plus "zip", and
  // "t". In the fourth, the first start pairs with the first end, so the title is a start tag plus
  // "x".
  const std::vector<std::string> blocks = {
      as + "zip" + ae + ts + "title" + te,
      ts + "first" + te + as + "zip" + ts + "inside" + te + ae,  // a tag inside the archive
      as + te + "zip" + ae + ts + "t" + te,                      // an end tag before its start tag
      ts + ts + "x" + te + te,
      as + "no end" + ts + "t",
      ae + as + ae,
      te.substr(0, 5) + ts + "cut" + te.substr(0, 6),  // an end tag cut off by the end
      te + "x" + ts + "no end after the start",        // the only end tag lies before the start
  };
  // The last: bytes in memory, one window as large as the address space.
  for (const std::size_t window : {std::size_t{23}, std::size_t{24}, std::size_t{29}, std::size_t{40},
                                   std::size_t{4096}, static_cast<std::size_t>(-1)}) {
    for (const auto& block : blocks) {
      // With the largest window, adding any offset above zero to the window size wraps round to a
      // small number, so an index that relied on that sum would disagree here.
      MemoryImageSource image(block, window);
      // Built once over the whole block and then asked about many parts of it, so tags it has
      // recorded may lie partly or wholly outside the range in question.
      const TagIndex index(image, {0, block.size()});
      ASSERT_TRUE(index.complete());
      for (std::size_t cut = 0; cut <= block.size(); cut += 3) {
        // Offset and length, trimmed from both ends: for a block of 60 bytes, a cut of 9 gives
        // offset 4 and length 51, ending at 55. Stepping by 3 makes edges fall inside tags, and a
        // tag cut by an edge must count as absent, as it does in the plain search of the slice.
        const ImageRange within{cut / 2, block.size() - cut};
        const ByteView plain = Slice(block, within);
        // The index answers with a range in the block and the plain search with bytes, so both
        // sides are compared as bytes; an empty result then matches wherever its range lies.
        EXPECT_EQ(Slice(block, index.SectionBetween(within, tags::kArchiveStart, tags::kArchiveEnd)),
                  SectionBetween(plain, tags::kArchiveStart, tags::kArchiveEnd))
            << "window " << window;
        EXPECT_EQ(Slice(block, index.SectionBetween(within, tags::kLicenceTitleStart, tags::kLicenceTitleEnd)),
                  SectionBetween(plain, tags::kLicenceTitleStart, tags::kLicenceTitleEnd))
            << "window " << window;
      }
    }
  }
}

}  // namespace
}  // namespace sfx::package
