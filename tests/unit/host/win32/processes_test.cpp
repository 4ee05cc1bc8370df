// The real process list and EndProcessByName, on processes the test starts.
#include <windows.h>

#include <gtest/gtest.h>

#include <algorithm>

#include "host/processes.h"
#include "text/win32/wide_text.h"
#include "win32_test_support.h"

namespace sfx::host {
namespace {

using test::HelperPath;
using win32::KernelHandle;

// Starts helper processes and observes them through their handles, which stay valid after the
// process has ended and so still give its state and exit code.
class ProcessesTest : public ::testing::Test {
 protected:
  KernelHandle StartSleeper(const std::wstring& args = L"") {
    KernelHandle process = test::Start(L"\"" + HelperPath(L"SfxSleeper.exe") + L"\" " + args);
    // EXPECT and not ASSERT, because gtest's ASSERT macros work only in functions that return
    // void.
    EXPECT_TRUE(process) << "helper SfxSleeper.exe did not start";
    return process;
  }
  // Waits up to five seconds, as a process may finish ending a little after the call that ended it
  // has returned.
  static bool Ended(const KernelHandle& process) {
    return WaitForSingleObject(process.Get(), 5000) == WAIT_OBJECT_0;
  }
  static bool IsListed(DWORD id, const AnsiText& name) {
    const auto list = RealProcesses().ListProcesses();
    return std::any_of(list.begin(), list.end(),
                       [&](const ProcessRecord& r) { return r.processId == id && r.executableName == name; });
  }
};

TEST_F(ProcessesTest, ListsProcessesWithTheSystemsLetterCaseAndTheirParent) {
  KernelHandle sleeper = StartSleeper();
  const DWORD id = GetProcessId(sleeper.Get());
  const auto list = RealProcesses().ListProcesses();
  auto it = std::find_if(list.begin(), list.end(), [&](const ProcessRecord& r) { return r.processId == id; });
  ASSERT_NE(it, list.end());
  EXPECT_EQ(it->executableName, "SfxSleeper.exe");  // a case-sensitive caller never sees "sfxsleeper.exe"
  EXPECT_EQ(it->parentProcessId, GetCurrentProcessId());
  EXPECT_GE(it->threadCount, 1u);
  EXPECT_TRUE(IsListed(GetCurrentProcessId(), "host_win32_tests.exe"));
  // A sleeper left running could be the first match when a later test ends "SfxSleeper.exe" by
  // name.
  test::Kill(sleeper);
}

TEST_F(ProcessesTest, EndsAProcessWhoseNameDiffersOnlyInLetterCase) {
  KernelHandle sleeper = StartSleeper();
  EXPECT_NE(RealProcesses().EndProcessByName("sfxSLEEPER.exe"), 0);
  ASSERT_TRUE(Ended(sleeper));
  // Starts at a value other than the expected 0, so a failed read of the exit code cannot pass.
  DWORD code = 99;
  GetExitCodeProcess(sleeper.Get(), &code);
  EXPECT_EQ(code, 0u);
}

TEST_F(ProcessesTest, EndsOnlyTheFirstOfTwoInSnapshotOrder) {
  KernelHandle a = StartSleeper();
  KernelHandle b = StartSleeper();
  // The order of the process list need not be the order of starting, so the test reads the list
  // itself to learn which of its two sleepers comes first. Other processes of that name are
  // ignored.
  DWORD first = 0;
  for (const ProcessRecord& r : RealProcesses().ListProcesses()) {
    if (r.executableName == "SfxSleeper.exe" &&
        (r.processId == GetProcessId(a.Get()) || r.processId == GetProcessId(b.Get()))) {
      first = r.processId;
      break;
    }
  }
  ASSERT_NE(first, 0u);
  EXPECT_NE(RealProcesses().EndProcessByName("SfxSleeper.exe"), 0);
  const KernelHandle& victim = first == GetProcessId(a.Get()) ? a : b;
  const KernelHandle& survivor = first == GetProcessId(a.Get()) ? b : a;
  EXPECT_TRUE(Ended(victim));
  // A wait that runs out after 300 ms shows the other sleeper was not ended as well.
  EXPECT_EQ(WaitForSingleObject(survivor.Get(), 300), static_cast<DWORD>(WAIT_TIMEOUT));
  test::Kill(a);
  test::Kill(b);
}

TEST_F(ProcessesTest, EndsTheProcessOfAWindowTitledWithTheName) {
  // The tick count makes it unlikely that a window from another run has the same title.
  const std::wstring title = L"sfx title " + std::to_wstring(GetTickCount());
  KernelHandle sleeper = StartSleeper(L"--window \"" + title + L"\"");
  // The helper needs time to create its window; this looks for it for up to about ten seconds.
  for (int i = 0; i < 200 && !FindWindowW(nullptr, title.c_str()); ++i) Sleep(50);
  ASSERT_NE(FindWindowW(nullptr, title.c_str()), nullptr);
  EXPECT_NE(RealProcesses().EndProcessByName(text::win32::WideToCp936(title)), 0);
  EXPECT_TRUE(Ended(sleeper));
}

TEST_F(ProcessesTest, NeverEndsTheInstallerItself) {
  // Were the installer named like a program it ends, it would end itself.
  EXPECT_EQ(RealProcesses().EndProcessByName("HOST_WIN32_TESTS.EXE"), 0);
}

TEST_F(ProcessesTest, EndsNothingForAnEmptyOrUnknownName) {
  KernelHandle sleeper = StartSleeper();
  EXPECT_EQ(RealProcesses().EndProcessByName(""), 0);
  EXPECT_EQ(RealProcesses().EndProcessByName("SfxSleeper"), 0);  // names match whole
  EXPECT_EQ(RealProcesses().EndProcessByName("no such program.exe"), 0);
  // A timeout of zero only asks for the current state: the sleeper has outlived all three calls.
  EXPECT_EQ(WaitForSingleObject(sleeper.Get(), 0), static_cast<DWORD>(WAIT_TIMEOUT));
  test::Kill(sleeper);
}

}  // namespace
}  // namespace sfx::host
