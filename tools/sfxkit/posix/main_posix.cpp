#include <malloc.h>

#include "commands.h"

int main(int argc, char** argv) {
#if defined(__GLIBC__)
  // Extraction hands each entry's bytes from the reading thread to the
  // writing one in blocks of up to tens of megabytes. By default glibc
  // gives every such block fresh pages (mapped for it, then unmapped or
  // given back when it is freed), and the page faults cost more than the
  // inflating: keep freed blocks for the next entries instead. Memory stays
  // bounded by what the read-ahead holds at once.
  mallopt(M_MMAP_THRESHOLD, 32 << 20);
  mallopt(M_TRIM_THRESHOLD, 128 << 20);
#endif
  return sfx::packer::RunCommandLine(sfx::packer::Args(argv + 1, argv + argc));
}
