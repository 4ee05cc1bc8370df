// HostStartup and EndProgram for real, in a child process: ExitProcess
// would end the test run itself.
#include <windows.h>

#include <gtest/gtest.h>

#include "win32_test_support.h"

namespace sfx::host {
namespace {

TEST(HostStartupTest, MovesIntoItsFolderRefusesPlantedDllsAndEndsThroughTheExitRoutines) {
  test::TempFolder folder(L"sfx startup ");
  // The installer's folder holds a Chinese name ("安装") and a DLL planted
  // beside it; the child is started from somewhere else.
  const std::wstring installer = folder / L"\u5B89\u88C5 folder";
  ASSERT_TRUE(CreateDirectoryW(installer.c_str(), nullptr));
  const std::wstring exe = installer + L"\\setup_child.exe";
  ASSERT_TRUE(CopyFileW(test::HelperPath(L"startup_child.exe").c_str(), exe.c_str(), FALSE));
  ASSERT_TRUE(CopyFileW(test::HelperPath(L"sfx_planted.dll").c_str(), (installer + L"\\sfx_planted.dll").c_str(), FALSE));
  const std::wstring report = folder / L"report.txt";

  wchar_t savedCwd[MAX_PATH] = {};
  GetCurrentDirectoryW(MAX_PATH, savedCwd);
  SetCurrentDirectoryW(folder.Path().c_str());
  win32::KernelHandle child = test::Start(L"\"" + exe + L"\" \"" + report + L"\" sfx_planted.dll");
  SetCurrentDirectoryW(savedCwd);
  ASSERT_TRUE(child);
  ASSERT_EQ(WaitForSingleObject(child.Get(), 20000), static_cast<DWORD>(WAIT_OBJECT_0));
  DWORD code = 0;
  GetExitCodeProcess(child.Get(), &code);
  EXPECT_EQ(code, 7u);
  EXPECT_EQ(test::FromUtf8(test::ReadFileBytes(report)),
            L"setup_child.exe\n" + installer + L"\nplanted DLL refused\nfirst routine\nsecond routine\n");
}

}  // namespace
}  // namespace sfx::host
