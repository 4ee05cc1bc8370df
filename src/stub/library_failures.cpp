// Where the standard library's containers and strings go when they would
// throw (out of memory, a length past the limit, an index out of range).
// Nothing in the installer throws or catches these: the core reports
// failures as results. Memory that cannot be had is said so, as in
// operator new; reaching any other is a fault, and it ends the process the
// way std::terminate does here. The library's own versions build
// the exception objects from its copy-on-write strings, which drag some
// 40 KiB of string code into every installer for paths never meant to run.
#include <bits/functexcept.h>

#include <cstdlib>

#include "host/win32/out_of_memory.h"

namespace std {

void __throw_bad_exception() { std::abort(); }
void __throw_bad_alloc() { sfx::host::win32::EndForLackOfMemory(); }
void __throw_bad_array_new_length() { sfx::host::win32::EndForLackOfMemory(); }
void __throw_bad_cast() { std::abort(); }
void __throw_bad_typeid() { std::abort(); }
void __throw_bad_function_call() { std::abort(); }
void __throw_logic_error(const char*) { std::abort(); }
void __throw_domain_error(const char*) { std::abort(); }
void __throw_invalid_argument(const char*) { std::abort(); }
void __throw_length_error(const char*) { std::abort(); }
void __throw_out_of_range(const char*) { std::abort(); }
void __throw_out_of_range_fmt(const char*, ...) { std::abort(); }
void __throw_runtime_error(const char*) { std::abort(); }
void __throw_range_error(const char*) { std::abort(); }
void __throw_overflow_error(const char*) { std::abort(); }
void __throw_underflow_error(const char*) { std::abort(); }

}  // namespace std
