#include "host/exit_routines.h"

#include <vector>

namespace sfx::host {
namespace {

std::vector<ExitRoutine>& Routines() {
  static std::vector<ExitRoutine> routines;
  return routines;
}

}  // namespace

void RegisterExitRoutine(ExitRoutine routine) {
  if (routine) Routines().push_back(routine);
}

void RunExitRoutines() {
  // Taken out first: a routine that ends up here again finds nothing left.
  std::vector<ExitRoutine> routines;
  routines.swap(Routines());
  for (const ExitRoutine& routine : routines) routine();
}

}  // namespace sfx::host
