#pragma once
// Routines the application registers to run when the program ends (the
// package values are released by one), run in the order of registration.

#include <functional>

namespace sfx::host {

// The process entry registers the one that releases the running
// installer's package values, e.g. [&installer] { installer.ReleasePackage(); }.
using ExitRoutine = std::function<void()>;

void RegisterExitRoutine(ExitRoutine routine);
// Runs every registered routine once, oldest first, and forgets them.
void RunExitRoutines();

}  // namespace sfx::host
