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

}  // namespace sfx::packer
