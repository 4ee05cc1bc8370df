// Desktop folder and shortcuts, read back through the shell's own link
// object.
#include <windows.h>
#include <ole2.h>
#include <shlobj.h>
#include <shobjidl.h>

#include <gtest/gtest.h>

#include "host/shell.h"
#include "host/win32/scoped_handles.h"
#include "text/win32/wide_text.h"
#include "win32_test_support.h"

namespace sfx::host {
namespace {

struct LinkContents {
  std::wstring target;
  std::wstring description;
  // Stays -1 when the link cannot be loaded or is too short to hold the field.
  int showCommand = -1;
};

// Loads a link file through COM, which the calling thread must have initialised. On failure it
// returns empty contents, so the comparisons in the tests fail instead of the helper.
LinkContents ReadLink(const std::wstring& path) {
  LinkContents contents;
  win32::ComPtr<IShellLinkW> link;
  if (FAILED(CoCreateInstance(CLSID_ShellLink, nullptr, CLSCTX_INPROC_SERVER, IID_IShellLinkW, link.ReceiveVoid()))) {
    return contents;
  }
  win32::ComPtr<IPersistFile> file;
  if (FAILED(link->QueryInterface(IID_IPersistFile, file.ReceiveVoid())) || FAILED(file->Load(path.c_str(), STGM_READ))) {
    return contents;
  }
  wchar_t buffer[MAX_PATH] = {};
  // SLGP_RAWPATH asks for the path as stored, without expanding environment variables.
  link->GetPath(buffer, MAX_PATH, nullptr, SLGP_RAWPATH);
  contents.target = buffer;
  // Cleared so that a failed GetDescription gives an empty text and not the target path again.
  buffer[0] = L'\0';
  link->GetDescription(buffer, MAX_PATH);
  contents.description = buffer;
  // Read from the file itself (the header's show-command field at 0x3C):
  // some shell versions report their default instead of the stored value.
  const std::string bytes = test::ReadFileBytes(path);
  if (bytes.size() >= 0x40) {
    // The low byte comes first: 05 00 gives 5, which is SW_SHOW. The casts keep bytes from 0x80 up
    // from turning negative before they are combined.
    contents.showCommand = static_cast<unsigned char>(bytes[0x3C]) | static_cast<unsigned char>(bytes[0x3D]) << 8;
  }
  return contents;
}

// COM is set up once for the whole suite on the thread that runs the tests, while each test gets
// its own temporary folder.
class ShortcutTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { OleInitialize(nullptr); }
  static void TearDownTestSuite() { OleUninitialize(); }
  test::TempFolder folder_;
};

TEST_F(ShortcutTest, WritesTargetDescriptionAndShowCommandInChinese) {
  // "软件" / "软件 - 桌面快捷图标"
  const AnsiText name = "\xC8\xED\xBC\xFE";
  const std::wstring link = folder_ / (text::win32::Cp936ToWide(name) + L".lnk");
  const AnsiText target = "C:\\Program Files\\" + name + "\\" + name + ".exe";  // need not exist
  const AnsiText description = name + " - \xD7\xC0\xC3\xE6\xBF\xEC\xBD\xDD\xCD\xBC\xB1\xEA";
  ASSERT_EQ(RealShell().CreateShortcut(text::win32::WideToCp936(link), target, description), 1);
  const LinkContents read = ReadLink(link);
  EXPECT_EQ(read.target, text::win32::Cp936ToWide(target));
  EXPECT_EQ(read.description, text::win32::Cp936ToWide(description));
  EXPECT_EQ(read.showCommand, SW_SHOW);
}

TEST_F(ShortcutTest, ReplacesAnExistingLinkOfTheSameName) {
  const AnsiText link = text::win32::WideToCp936(folder_ / L"App.lnk");
  ASSERT_EQ(RealShell().CreateShortcut(link, "C:\\Old\\old.exe", "old"), 1);
  // Both target and description differ from the first link, so anything kept from the old file
  // would show.
  ASSERT_EQ(RealShell().CreateShortcut(link, "C:\\New\\new.exe", "new"), 1);
  const LinkContents read = ReadLink(text::win32::Cp936ToWide(link));
  EXPECT_EQ(read.target, L"C:\\New\\new.exe");
  EXPECT_EQ(read.description, L"new");
}

TEST_F(ShortcutTest, FailsWithoutLeavingALinkWhenTheFolderIsMissing) {
  // The "missing" folder is never created, so saving the link has to fail; the attribute check
  // then confirms that no file exists at that path.
  const std::wstring link = folder_ / L"missing\\App.lnk";
  EXPECT_EQ(RealShell().CreateShortcut(text::win32::WideToCp936(link), "C:\\App\\app.exe", "app"), 0);
  EXPECT_EQ(GetFileAttributesW(link.c_str()), INVALID_FILE_ATTRIBUTES);
}

TEST(DesktopFolderTest, EndsInExactlyOneBackslashAndIsTheUsersDesktop) {
  const AnsiText desktop = RealShell().GetDesktopFolder();
  // An ASSERT, because the next two lines index from the end and need at least two characters.
  ASSERT_GE(desktop.size(), 4u);
  EXPECT_EQ(desktop.back(), '\\');
  EXPECT_NE(desktop[desktop.size() - 2], '\\');
  wchar_t expected[MAX_PATH] = {};
  // CSIDL_DESKTOPDIRECTORY is the desktop's folder on disk, as opposed to the shell's virtual
  // desktop.
  ASSERT_TRUE(SHGetSpecialFolderPathW(nullptr, expected, CSIDL_DESKTOPDIRECTORY, FALSE));
  EXPECT_EQ(text::win32::Cp936ToWide(desktop), std::wstring(expected) + L"\\");
}

}  // namespace
}  // namespace sfx::host
