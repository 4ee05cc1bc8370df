#pragma once
// The installer's one answer to memory that cannot be had, wherever it is
// found missing (its own allocations, or a control that reports it cannot
// grow): a message box that says so, then the end of the process with
// kOutOfMemoryExitCode. Without it the x86 installer, whose 2 GiB of
// address space a big package's texts can fill, would end in the system's
// crash dialog.
namespace sfx::host::win32 {

// ERROR_NOT_ENOUGH_MEMORY, which is what it means.
inline constexpr unsigned kOutOfMemoryExitCode = 8;

[[noreturn]] void EndForLackOfMemory();

}  // namespace sfx::host::win32
