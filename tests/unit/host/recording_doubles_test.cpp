// The doubles that later tests of the installer's logic stand on.
#include <gtest/gtest.h>

#include "host/doubles/recording_processes.h"
#include "host/doubles/recording_shell.h"
#include "host/exit_routines.h"

namespace sfx::host {
namespace {

// Counts runs of the exit routine registered below; the test sets it to zero before registering.
int g_released = 0;

TEST(RecordingShellTest, EndProgramRecordsTheFirstCodeAndRunsTheExitRoutinesOnce) {
  RecordingShell shell;
  g_released = 0;
  RegisterExitRoutine([] { ++g_released; });
  // The code is unsigned, so -1 is stored as 0xFFFFFFFF, yet the call log shows it as "-1".
  shell.EndProgram(static_cast<std::uint32_t>(-1));
  // A second end is still logged, but it neither replaces the code nor runs the routines again.
  shell.EndProgram(0);
  EXPECT_EQ(shell.endedWith, static_cast<std::uint32_t>(-1));
  EXPECT_EQ(g_released, 1);
  EXPECT_EQ(shell.calls, (std::vector<std::string>{"EndProgram -1", "EndProgram 0"}));
}

TEST(RecordingShellTest, EventsRunInsideAPositiveDelayUntilOneEndsTheProgram) {
  RecordingShell shell;
  int ran = 0;
  // The second event ends the program, so the third must not run and the count stays at 1.
  shell.eventsDuringDelay = {[&] { ++ran; }, [&] { shell.EndProgram(0); }, [&] { ++ran; }};
  shell.DelayWithEvents(0);
  EXPECT_EQ(ran, 0);
  shell.DelayWithEvents(10);
  EXPECT_EQ(ran, 1);
  EXPECT_EQ(shell.endedWith, 0u);
}

TEST(RecordingProcessesTest, EndsTheFirstMatchIgnoringCaseButNeverItself) {
  RecordingProcesses processes;
  processes.ownProcessId = 1;
  processes.running = {{1, "Setup.exe"}, {2, "App.exe"}, {3, "app.exe"}, {4, "setup.exe"}};
  EXPECT_EQ(processes.EndProcessByName("APP.EXE"), 1);
  // Skips entry 1, the caller's own process, and ends entry 4; the next call then finds nothing
  // left.
  EXPECT_EQ(processes.EndProcessByName("setup.exe"), 1);
  EXPECT_EQ(processes.EndProcessByName("setup.exe"), 0);
  EXPECT_EQ(processes.ended, (std::vector<std::uint32_t>{2, 4}));
}

}  // namespace
}  // namespace sfx::host
