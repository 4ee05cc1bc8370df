// The doubles that later tests of the installer's logic stand on.
#include <gtest/gtest.h>

#include "host/doubles/recording_processes.h"
#include "host/doubles/recording_shell.h"
#include "host/exit_routines.h"

namespace sfx::host {
namespace {

int g_released = 0;

TEST(RecordingShellTest, EndProgramRunsTheExitRoutinesAndNothingAfterIt) {
  RecordingShell shell;
  g_released = 0;
  RegisterExitRoutine([] { ++g_released; });
  bool after = false;
  try {
    shell.EndProgram(0);
    after = true;
  } catch (const ProgramEnded& ended) {
    EXPECT_EQ(ended.code, 0u);
  }
  EXPECT_FALSE(after);
  EXPECT_EQ(g_released, 1);
  EXPECT_EQ(shell.calls, std::vector<std::string>{"EndProgram 0"});
}

TEST(RecordingShellTest, EventsRunInsideAPositiveDelayOnly) {
  RecordingShell shell;
  static int ran;
  ran = 0;
  shell.eventsDuringDelay = {[] { ++ran; }};
  shell.DelayWithEvents(0);
  EXPECT_EQ(ran, 0);
  shell.DelayWithEvents(10);
  EXPECT_EQ(ran, 1);
}

TEST(RecordingProcessesTest, EndsTheFirstMatchIgnoringCaseButNeverItself) {
  RecordingProcesses processes;
  processes.ownProcessId = 1;
  processes.running = {{1, "Setup.exe"}, {2, "App.exe"}, {3, "app.exe"}, {4, "setup.exe"}};
  EXPECT_EQ(processes.EndProcessByName("APP.EXE"), 1);
  EXPECT_EQ(processes.EndProcessByName("setup.exe"), 1);
  EXPECT_EQ(processes.EndProcessByName("setup.exe"), 0);
  EXPECT_EQ(processes.ended, (std::vector<std::uint32_t>{2, 4}));
}

}  // namespace
}  // namespace sfx::host
