// The proposed target folder over every case of the uninstall-entry lookup:
// which Program Files folders exist, what the entry holds, which registry
// view holds it, and what is left on disk.
#include "install/default_install_folder.h"

#include <gtest/gtest.h>

#include <optional>
#include <vector>

#include "host/doubles/memory_registry.h"
#include "install/listed_file_system.h"

namespace sfx::install {
namespace {

using host::MemoryRegistry;
using host::RegistryRoot;
using View = MemoryRegistry::View;

// Ends in the default softwareName of FolderCase; the two must stay the same, or the lookup would
// miss the entries the tests add.
constexpr const char* kKey = "SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\Name";
const std::vector<AnsiText> kBothProgramFolders = {"C:\\Program Files", "C:\\Program Files (x86)"};

// The defaults describe 64-bit Windows with both program folders and no uninstall entry, so a case
// sets just what differs from that.
struct FolderCase {
  const char* name;
  bool native64Bit = true;
  std::vector<AnsiText> present = kBothProgramFolders;
  // The uninstall entry: no key, a key without a value, or a value.
  bool hasKey = false;
  // Unset means no such value is stored. That is not the same as an empty text, which would be
  // stored as a value.
  std::optional<AnsiText> uninstallString;
  View view = View::kNative;
  AnsiText softwareName = "Name";
  bool redirectionSwitchFails = false;
  AnsiText expected;
};

void PrintTo(const FolderCase& c, std::ostream* os) { *os << c.name; }

// A case whose entry has an uninstall text. It stays on 64-bit Windows with the entry in the
// native view; callers that need another system or view change the returned copy.
FolderCase Entry(const char* name, AnsiText value, std::vector<AnsiText> present, AnsiText expected) {
  FolderCase c;
  c.name = name;
  c.hasKey = true;
  c.uninstallString = std::move(value);
  c.present = std::move(present);
  c.expected = std::move(expected);
  return c;
}

// Takes the list by value, so adding a folder leaves the shared kBothProgramFolders as it was.
std::vector<AnsiText> With(std::vector<AnsiText> list, const AnsiText& more) {
  list.push_back(more);
  return list;
}

// Builds the table in code because many rows start from the defaults and change one or two fields.
std::vector<FolderCase> Cases() {
  std::vector<FolderCase> cases;
  {
    FolderCase c;
    c.name = "On32BitWindowsWithProgramFilesAndNoEntryProgramFiles";
    c.native64Bit = false;
    c.present = {"C:\\Program Files"};
    c.expected = "C:\\Program Files";
    cases.push_back(c);
  }
  {
    FolderCase c;
    // With both folders present the x86 one is preferred; the plain one is proposed in the case
    // before, where it is the sole folder.
    c.name = "On64BitWindowsWithBothFoldersAndNoEntryTheX86Folder";
    c.expected = "C:\\Program Files (x86)";
    cases.push_back(c);
  }
  {
    FolderCase c;
    c.name = "WithoutEitherProgramFolderTheDriveRoot";
    c.present = {};
    c.expected = "C:\\";
    cases.push_back(c);
  }
  // What stands before the name, D:\Apps\, is proposed because D:\Apps\Name still exists. The
  // uninstaller file itself is not among the present paths and need not be.
  cases.push_back(Entry("EarlierInstallationGivesItsParentFolder", "D:\\Apps\\Name\\uninst.exe",
                        With(kBothProgramFolders, "D:\\Apps\\Name"), "D:\\Apps\\"));
  cases.push_back(Entry("EarlierFolderDeletedGivesProgramFiles", "D:\\Apps\\Name\\uninst.exe", kBothProgramFolders,
                        "C:\\Program Files (x86)"));
  cases.push_back(Entry("FirstMatchInsideALongerNameIsTaken", "D:\\Apps\\NameOld\\Name\\uninst.exe",
                        With(kBothProgramFolders, "D:\\Apps\\Name"), "D:\\Apps\\"));
  // The same cut at position 8, but D:\Apps\Name is absent here. The folder that does exist,
  // D:\Apps\NameOld\Name, is not tried as a second match.
  cases.push_back(Entry("FirstMatchInsideALongerNameWithoutThatFolderGivesProgramFiles",
                        "D:\\Apps\\NameOld\\Name\\uninst.exe", With(kBothProgramFolders, "D:\\Apps\\NameOld\\Name"),
                        "C:\\Program Files (x86)"));
  // The search minds letter case, so "name" is no match for "Name". Nothing then stands before the
  // name, the folder tested is \Name, and a lone backslash is the answer.
  cases.push_back(Entry("OtherLetterCaseFindsNoMatchAndTestsTheCurrentDriveRoot", "c:\\apps\\name\\uninst.exe",
                        With(kBothProgramFolders, "\\Name"), "\\"));
  // The folder from the entry is present, yet it plays no part: without a match \Name is tested,
  // and that is absent.
  cases.push_back(Entry("OtherLetterCaseWithoutAFolderAtTheRootGivesProgramFiles", "c:\\apps\\name\\uninst.exe",
                        With(kBothProgramFolders, "c:\\apps\\name"), "C:\\Program Files (x86)"));
  cases.push_back(
      Entry("EntryAtADriveRootGivesThatRoot", "C:\\Name\\uninst.exe", With(kBothProgramFolders, "C:\\Name"), "C:\\"));
  // The opening quote stays in the text before the name, so the path tested begins with a quote
  // and matches no present folder.
  cases.push_back(Entry("QuotedCommandLineGivesProgramFiles", "\"D:\\Apps\\Name\\uninst.exe\"",
                        With(kBothProgramFolders, "D:\\Apps\\Name"), "C:\\Program Files (x86)"));
  {
    FolderCase c;
    // A missing value acts like a text without a match: the lookup goes on to test \Name instead
    // of falling back at once.
    c.name = "KeyWithoutUninstallStringAndAFolderAtTheRootGivesALoneBackslash";
    c.hasKey = true;
    c.present = With(kBothProgramFolders, "\\Name");
    c.expected = "\\";
    cases.push_back(c);
  }
  {
    FolderCase c = Entry("EntryOnlyInThe32BitViewIsNotFoundOn64BitWindows", "D:\\Apps\\Name\\uninst.exe",
                         With(kBothProgramFolders, "D:\\Apps\\Name"), "C:\\Program Files (x86)");
    // The entry and its folder are as in the first successful case; moving the entry to the other
    // view is enough to hide it.
    c.view = View::kFor32BitPrograms;
    cases.push_back(c);
  }
  {
    // Arm64 is expressed by native64Bit being false. The lookup then reads the view given to
    // 32-bit programs, where this entry lies.
    FolderCase c = Entry("OnArm64TheView32BitProgramsGetIsRead", "D:\\Apps\\Name\\uninst.exe",
                         With(kBothProgramFolders, "D:\\Apps\\Name"), "D:\\Apps\\");
    c.native64Bit = false;
    c.view = View::kFor32BitPrograms;
    cases.push_back(c);
  }
  {
    FolderCase c = Entry("RefusedRedirectionSwitchGivesProgramFiles", "D:\\Apps\\Name\\uninst.exe",
                         With(kBothProgramFolders, "D:\\Apps\\Name"), "C:\\Program Files (x86)");
    // The entry and its folder are both in place, so the fallback can come from nothing but the
    // refused switch.
    c.redirectionSwitchFails = true;
    cases.push_back(c);
  }
  {
    FolderCase c = Entry("NonStringValueIsReadUpToItsFirstZero", AnsiText("D:\\Apps\\Name\\u\0\0\0", 16),
                         With(kBothProgramFolders, "D:\\Apps\\Name"), "D:\\Apps\\");
    cases.push_back(c);
  }
  {
    FolderCase c;
    c.name = "EmptyNameOpensAKeyPathEndingInTwoBackslashes";
    // No key is added in this case, so the fallback is the result; the path that was asked for is
    // checked in the last test of this file.
    c.softwareName = "";
    c.expected = "C:\\Program Files (x86)";
    cases.push_back(c);
  }
  return cases;
}

class DefaultInstallFolderTest : public ::testing::TestWithParam<FolderCase> {};

TEST_P(DefaultInstallFolderTest, ProposesTheExpectedFolder) {
  const FolderCase& c = GetParam();
  MemoryRegistry registry;
  registry.native64Bit = c.native64Bit;
  registry.redirectionSwitchFails = c.redirectionSwitchFails;
  // The key is added apart from the value, so that a key without an uninstall text can be set up.
  if (c.hasKey) registry.AddKey(RegistryRoot::kLocalMachine, kKey, c.view);
  if (c.uninstallString) registry.SetValue(RegistryRoot::kLocalMachine, kKey, "UninstallString", *c.uninstallString, c.view);
  testing::ListedFileSystem files;
  files.present.insert(c.present.begin(), c.present.end());
  EXPECT_EQ(DefaultInstallFolder(registry, files, c.softwareName), c.expected);
}

INSTANTIATE_TEST_SUITE_P(Cases, DefaultInstallFolderTest, ::testing::ValuesIn(Cases()),
                         [](const auto& info) { return std::string(info.param.name); });

// Pins the order and the rights of the registry calls, which the folder results alone would not
// show. The rights differ by branch: 0x20119 and then 0x101 on 64-bit Windows, 0x20019 twice
// otherwise.
TEST(DefaultInstallFolderCallsTest, TestsTheKeyThenReadsTheValueWithTheRightsOfEachBranch) {
  for (const bool native64 : {true, false}) {
    MemoryRegistry registry;
    registry.native64Bit = native64;
    const View view = native64 ? View::kNative : View::kFor32BitPrograms;
    // Length 14 is the 13 characters of the path and the zero that ends the literal, since
    // registry texts are commonly stored with their zero.
    registry.SetValue(RegistryRoot::kLocalMachine, kKey, "UninstallString", AnsiText("D:\\Name\\u.exe", 14), view);
    testing::ListedFileSystem files;
    // The result is ignored; with no folder listed the lookup still makes both registry calls, and
    // those are what is compared.
    DefaultInstallFolder(registry, files, "Name");
    const std::string key = std::string("HKLM\\") + kKey;
    EXPECT_EQ(registry.calls, (std::vector<std::string>{
                                  "EntryExists " + key + "\\| " + (native64 ? "0x20119" : "0x20019"),
                                  "ReadValue " + key + "|UninstallString " + (native64 ? "0x101" : "0x20019")}))
        << (native64 ? "64-bit" : "32-bit");
  }
}

TEST(DefaultInstallFolderCallsTest, EmptyNameKeyPathIsPassedUnchanged) {
  MemoryRegistry registry;
  testing::ListedFileSystem files;
  DefaultInstallFolder(registry, files, "");
  // One call and no more: the key is not there, so no value is read.
  ASSERT_EQ(registry.calls.size(), 1u);
  EXPECT_EQ(registry.calls[0], "EntryExists HKLM\\SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\\\| 0x20119");
}

}  // namespace
}  // namespace sfx::install
