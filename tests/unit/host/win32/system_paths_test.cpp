// The file operations on the paths a Windows installation really has.
#include <windows.h>

#include <gtest/gtest.h>

#include "host/file_operations.h"
#include "text/win32/wide_text.h"
#include "win32_test_support.h"

namespace sfx::host {
namespace {

TEST(SystemPathsTest, ProgramFilesExistsButNotWithATrailingBackslash) {
  FileSystem& files = RealFileSystem();
  EXPECT_EQ(PathExists(files, "C:\\Program Files"), 1);
  EXPECT_EQ(PathExists(files, "C:\\Program Files\\"), 0);
  EXPECT_EQ(PathExists(files, "C:\\Program Fil*"), 1);  // wildcards match as in any file search
  EXPECT_EQ(PathExists(files, "C:\\No Such Folder"), 0);
}

TEST(SystemPathsTest, WritesChineseFileNames) {
  test::TempFolder folder;
  // "安装包.zip"
  const AnsiText path = text::win32::WideToCp936(folder.Path()) + "\\\xB0\xB2\xD7\xB0\xB0\xFC.zip";
  ASSERT_EQ(WriteBytesToFile(RealFileSystem(), path, "PK"), 1);
  EXPECT_EQ(test::ReadFileBytes(folder / L"\u5B89\u88C5\u5305.zip"), "PK");
  EXPECT_NE(RemoveFile(RealFileSystem(), path), 0);
  EXPECT_EQ(PathExists(RealFileSystem(), path), 0);
}

}  // namespace
}  // namespace sfx::host
