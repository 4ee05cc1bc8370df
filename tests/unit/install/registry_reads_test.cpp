// Splitting registry paths, reading through the seam by root code, and
// cutting a text between two markers at character starts.
#include "install/registry_reads.h"

#include <gtest/gtest.h>

#include "host/doubles/memory_registry.h"
#include "install/text_between.h"

namespace sfx::install {
namespace {

using host::MemoryRegistry;
using host::RegistryRoot;

// One path and the two parts expected of it. The split falls at the last backslash that is a whole
// character: "\\Value" gives an empty key and "Value". A path that ends in a backslash, or has
// none, stays whole as the key and leaves the value name empty.
struct SplitCase {
  const char* name;
  AnsiText path;
  AnsiText key;
  AnsiText value;
};

// GoogleTest finds this by argument-dependent lookup; without it a failure would show the case as
// raw bytes.
void PrintTo(const SplitCase& c, std::ostream* os) { *os << c.name; }

class SplitRegistryPathTest : public ::testing::TestWithParam<SplitCase> {};

TEST_P(SplitRegistryPathTest, GivesKeyAndValue) {
  const host::RegistryPath split = SplitRegistryPath(GetParam().path);
  EXPECT_EQ(split.keyPath, GetParam().key);
  EXPECT_EQ(split.valueName, GetParam().value);
}

// "软件" is \xC8\xED\xBC\xFE; "\x95\x5C" is one character whose second byte
// is a backslash.
const SplitCase kSplitCases[] = {
    {"ValueAfterTheLastBackslash", "SOFTWARE\\Uninstall\\Name\\UninstallString", "SOFTWARE\\Uninstall\\Name",
     "UninstallString"},
    {"TrailingBackslashNamesTheKeyAloneUnchanged", "SOFTWARE\\Uninstall\\Name\\", "SOFTWARE\\Uninstall\\Name\\", ""},
    {"TwoTrailingBackslashesStayInTheKeyPath", "SOFTWARE\\Uninstall\\\\", "SOFTWARE\\Uninstall\\\\", ""},
    {"NoBackslashNamesTheKeyAlone", ".htm", ".htm", ""},
    {"EmptyPathIsAnEmptyKey", "", "", ""},
    {"SecondByteOfAChineseCharacterIsNoSeparator", "Key\\\xC8\xED\x95\x5C" "A", "Key", "\xC8\xED\x95\x5C" "A"},
    {"LeadingBackslashGivesAnEmptyKey", "\\Value", "", "Value"},
};

// The case names become part of the test names, so they must be unique and hold only letters,
// digits and underscores.
INSTANTIATE_TEST_SUITE_P(Cases, SplitRegistryPathTest, ::testing::ValuesIn(kSplitCases),
                         [](const auto& info) { return std::string(info.param.name); });

struct BetweenCase {
  const char* name;
  AnsiText text;
  AnsiText start;
  AnsiText end;
  AnsiText expected;
};

void PrintTo(const BetweenCase& c, std::ostream* os) { *os << c.name; }

class TextBetweenTest : public ::testing::TestWithParam<BetweenCase> {};

// The end marker is searched for only behind the start marker: in "ab=ab" that one ends at 2, so
// the "b" at 1 is passed over, the one at 4 is found and "=a" remains. Letter case counts, as
// "\\name" is no match for "\\Name".
TEST_P(TextBetweenTest, CutsAtCharacterStarts) {
  EXPECT_EQ(TextBetween(GetParam().text, GetParam().start, GetParam().end), GetParam().expected);
}

const BetweenCase kBetweenCases[] = {
    {"TextBetweenTheFirstStartAndTheNextEnd", "===D:\\Apps\\Name\\uninst.exe", "===", "\\Name", "D:\\Apps"},
    {"FirstEndAfterTheStartWins", "===D:\\Apps\\NameOld\\Name\\u.exe", "===", "\\Name", "D:\\Apps"},
    {"EndMustBeginAfterTheStartMarker", "ab=ab", "ab", "b", "=a"},
    {"MissingEndGivesNothing", "===c:\\apps\\name\\u.exe", "===", "\\Name", ""},
    {"MissingStartGivesNothing", "D:\\Name", "===", "\\Name", ""},
    {"AdjacentMarkersGiveNothing", "===\\Name", "===", "\\Name", ""},
    // \x95\x5C is one character: its second byte is no backslash.
    {"TrailByteBackslashIsNotAnEnd", "===X\x95\x5CName\\Name", "===", "\\Name", "X\x95\x5CName"},
    {"LeadByteAtTheEndStopsTheSearch", "===X\x95", "===", "\x95", ""},
};

INSTANTIATE_TEST_SUITE_P(Cases, TextBetweenTest, ::testing::ValuesIn(kBetweenCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(RegistryReadsTest, ReadsByRootCodeAndCutsTextAtTheFirstZero) {
  MemoryRegistry registry;
  // The explicit length keeps the zero and the text behind it: 6 + 1 + 4 = 11. From the bare
  // literal the string would end at "C:\\App".
  registry.SetValue(RegistryRoot::kLocalMachine, "SOFTWARE\\App", "Path", AnsiText("C:\\App\0rest", 11));
  EXPECT_TRUE(RegistryEntryExists(registry, 4, "SOFTWARE\\App\\"));
  EXPECT_TRUE(RegistryEntryExists(registry, 4, "SOFTWARE\\App\\Path"));
  EXPECT_FALSE(RegistryEntryExists(registry, 4, "SOFTWARE\\App\\Missing"));
  // The entry stored under kLocalMachine answers to code 4 only; codes 3 and 6 do not find it, and
  // a read with code 0 below gives an empty text.
  EXPECT_FALSE(RegistryEntryExists(registry, 3, "SOFTWARE\\App\\"));
  EXPECT_FALSE(RegistryEntryExists(registry, 6, "SOFTWARE\\App\\"));
  EXPECT_EQ(ReadRegistryValue(registry, 4, "SOFTWARE\\App\\Path"), AnsiText("C:\\App\0rest", 11));
  EXPECT_EQ(ReadRegistryText(registry, 4, "SOFTWARE\\App\\Path"), "C:\\App");
  EXPECT_EQ(ReadRegistryText(registry, 0, "SOFTWARE\\App\\Path"), "");
  // Asked directly, the registry double also names the step that failed and joins key and value
  // name with "|", where RegistryEntryExists gives just a truth.
  const host::RegistryStatus missing = registry.EntryExists(RegistryRoot::kLocalMachine, {"SOFTWARE\\App", "Missing"});
  EXPECT_EQ(missing.failed, host::RegistryStep::kQueryValue);
  EXPECT_EQ(missing.path, "SOFTWARE\\App|Missing");
}

TEST(RegistryReadsTest, EmptyValueCountsAsMissing) {
  MemoryRegistry registry;
  registry.SetValue(RegistryRoot::kLocalMachine, "SOFTWARE\\App", "Empty", "");
  // The value was stored, yet counts as absent, so a false here does not prove that nothing was
  // written.
  EXPECT_FALSE(RegistryEntryExists(registry, 4, "SOFTWARE\\App\\Empty"));
  EXPECT_EQ(ReadRegistryValue(registry, 4, "SOFTWARE\\App\\Empty"), "");
}

TEST(RegistryReadsTest, AsksForTheAccessOfItsBranch) {
  // With false both uses share one mask, so only the last two checks can tell them apart: there
  // existence adds 0x100 to 0x20019, while a value read shrinks to 0x101.
  EXPECT_EQ(host::RegistryAccess(host::RegistryUse::kExistence, false), 0x20019u);
  EXPECT_EQ(host::RegistryAccess(host::RegistryUse::kValueRead, false), 0x20019u);
  EXPECT_EQ(host::RegistryAccess(host::RegistryUse::kExistence, true), 0x20119u);
  EXPECT_EQ(host::RegistryAccess(host::RegistryUse::kValueRead, true), 0x101u);
}

}  // namespace
}  // namespace sfx::install
