// The installer's global allocation. Running out of memory is a failure it
// cannot recover from, so it ends the process with a message box instead
// of throwing std::bad_alloc: the library's operator new would bring the
// whole exception runtime, its unwinder and a thread library into every
// installer only to reach the same end.
#include <cstddef>
#include <cstdlib>
#include <new>

#include "host/win32/out_of_memory.h"

void* operator new(std::size_t size) {
  // A request of zero bytes still gets a distinct pointer.
  if (void* p = std::malloc(size == 0 ? 1 : size)) return p;
  sfx::host::win32::EndForLackOfMemory();
}

void* operator new[](std::size_t size) { return ::operator new(size); }
