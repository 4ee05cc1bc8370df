/*
 * Registers two routines with a null between them and runs them twice: the trace must show their
 * order, and nothing from the second run.
 */
#include "host/exit_routines.h"

#include <gtest/gtest.h>

#include <string>

namespace sfx::host {
namespace {

std::string g_trace;

TEST(ExitRoutinesTest, RunInOrderOfRegistrationAndOnlyOnce) {
  g_trace.clear();
  RegisterExitRoutine([] { g_trace += "a"; });
  RegisterExitRoutine(nullptr);
  RegisterExitRoutine([] { g_trace += "b"; });
  RunExitRoutines();
  RunExitRoutines();
  EXPECT_EQ(g_trace, "ab");
}

}  // namespace
}  // namespace sfx::host
