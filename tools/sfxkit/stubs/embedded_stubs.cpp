#include "embedded_stubs.h"

// The build copies each stub (or an empty file when it was not built) to
// SFXKIT_EMBED_DIR; the assembler includes the bytes as they are, which is
// much faster to build than a C array of a quarter megabyte.
// PE's assembler knows no section stack: there the read-only data section
// is named and the code section taken up again by name.
#if defined(_WIN32)
#define SFXKIT_EMBED_SECTION ".section .rdata,\"dr\"\n"
#define SFXKIT_EMBED_RESUME ".text\n"
#else
#define SFXKIT_EMBED_SECTION ".section .rodata\n"
#define SFXKIT_EMBED_RESUME ".previous\n"
#endif
#define SFXKIT_EMBED(symbol, file)                                                                      \
  __asm__(SFXKIT_EMBED_SECTION ".balign 16\n.globl " #symbol "_begin\n" #symbol "_begin:\n.incbin \"" \
          SFXKIT_EMBED_DIR "/" file "\"\n.globl " #symbol "_end\n" #symbol "_end:\n.byte 0\n" SFXKIT_EMBED_RESUME)

SFXKIT_EMBED(sfxkit_stub_x86, "sfxkit-stub-x86.exe");
SFXKIT_EMBED(sfxkit_stub_x64, "sfxkit-stub-x64.exe");

extern "C" const char sfxkit_stub_x86_begin[], sfxkit_stub_x86_end[];
extern "C" const char sfxkit_stub_x64_begin[], sfxkit_stub_x64_end[];

namespace sfx::packer {

ByteView EmbeddedStub(const std::string& arch) {
  if (arch == "x86") return {sfxkit_stub_x86_begin, static_cast<std::size_t>(sfxkit_stub_x86_end - sfxkit_stub_x86_begin)};
  if (arch == "x64") return {sfxkit_stub_x64_begin, static_cast<std::size_t>(sfxkit_stub_x64_end - sfxkit_stub_x64_begin)};
  return {};
}

}  // namespace sfx::packer
