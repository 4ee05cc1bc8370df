// What ends the installer when something reaches std::terminate. The
// standard library's default handler prints the exception's demangled type
// to a console the installer does not have, and pulls some 80 KiB of
// demangler into every installer; this one just ends the process.
#include <cstdlib>

namespace __gnu_cxx {

void __verbose_terminate_handler() { std::abort(); }

}  // namespace __gnu_cxx
