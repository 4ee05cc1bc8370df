#pragma once
// Files that must not outlive an interrupted packer: when it is interrupted
// (Ctrl+C) or told to terminate, every file still registered here is
// removed before the process ends.
#include <string>

namespace sfx::packer {

// The slot that keeps `path`, or -1 when none is free (the file is then
// only removed on the ordinary ways out).
int RemoveOnInterrupt(const std::string& path);
void ForgetOnInterrupt(int slot);

// Whether an interrupt is waiting for the files registered here. Where the
// system ends the process at once (POSIX signals) never; on Windows a file
// opened without shared deletion cannot go while it is open, so its writer
// asks this, stops writing and removes it, and the interrupt waits for that
// (a few seconds at most) before the process ends.
bool InterruptRequested();

}  // namespace sfx::packer
