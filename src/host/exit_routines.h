#pragma once
// Routines the application registers to run when the program ends (the
// package values are released by one), run in the order of registration.

namespace sfx::host {

using ExitRoutine = void (*)();

void RegisterExitRoutine(ExitRoutine routine);
// Runs every registered routine once, oldest first, and forgets them.
void RunExitRoutines();

}  // namespace sfx::host
