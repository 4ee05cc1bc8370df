// StartProgram on real programs: the current directory it hands on, and the
// full quoted path that keeps a planted program from starting instead.
#include <windows.h>

#include <gtest/gtest.h>

#include "host/shell.h"
#include "text/win32/wide_text.h"
#include "win32_test_support.h"

namespace sfx::host {
namespace {

class StartProgramTest : public ::testing::Test {
 protected:
  void SetUp() override {
    GetCurrentDirectoryW(MAX_PATH, savedCwd_);
    installer_ = folder_ / L"installer";
    install_ = folder_ / L"Program Files\\App";
    CreateDirectoryW(installer_.c_str(), nullptr);
    CreateDirectoryW((folder_ / L"Program Files").c_str(), nullptr);
    CreateDirectoryW(install_.c_str(), nullptr);
    ASSERT_TRUE(CopyFileW(test::HelperPath(L"cwd_writer.exe").c_str(), (install_ + L"\\app.exe").c_str(), FALSE));
    // What an attacker would plant where the unquoted search looks first.
    ASSERT_TRUE(CopyFileW(test::HelperPath(L"cwd_writer.exe").c_str(), (folder_ / L"Program.exe").c_str(), FALSE));
    // The installer's own folder is the current directory (HostStartup).
    SetCurrentDirectoryW(installer_.c_str());
  }
  void TearDown() override { SetCurrentDirectoryW(savedCwd_); }

  test::TempFolder folder_;
  wchar_t savedCwd_[MAX_PATH] = {};
  std::wstring installer_, install_;
};

TEST_F(StartProgramTest, StartsTheProgramByItsFullPathInTheInstallersFolder) {
  const std::wstring report = folder_ / L"report.txt";
  // Unquoted, as the completion passes it: the install folder has a blank.
  const AnsiText line = text::win32::WideToCp936(install_ + L"\\app.exe \"" + report + L"\"");
  ASSERT_EQ(RealShell().StartProgram(line), 1);
  EXPECT_EQ(test::FromUtf8(test::WaitForFileContents(report)), L"app.exe|" + installer_);
}

TEST_F(StartProgramTest, ImpliesExeAsTheSystemDoes) {
  const std::wstring report = install_ + L"\\cwd_report.txt";
  ASSERT_EQ(RealShell().StartProgram(text::win32::WideToCp936(install_ + L"\\app")), 1);
  EXPECT_EQ(test::FromUtf8(test::WaitForFileContents(report)), L"app.exe|" + installer_);
}

TEST_F(StartProgramTest, LeavesAQuotedCommandLineAsItIs) {
  const std::wstring report = folder_ / L"report with blank.txt";
  ASSERT_EQ(
      RealShell().StartProgram(text::win32::WideToCp936(L"\"" + install_ + L"\\app.exe\" \"" + report + L"\"")), 1);
  EXPECT_EQ(test::FromUtf8(test::WaitForFileContents(report)), L"app.exe|" + installer_);
}

TEST_F(StartProgramTest, StartsNothingForTheBareInstallFolder) {
  // An empty program name leaves the folder alone on the command line; the
  // unquoted search would have started the planted Program.exe.
  EXPECT_EQ(RealShell().StartProgram(text::win32::WideToCp936(install_ + L"\\")), 0);
  EXPECT_EQ(RealShell().StartProgram(text::win32::WideToCp936(folder_ / L"Program Files\\Missing\\app.exe")), 0);
}

}  // namespace
}  // namespace sfx::host
