// `sfxkit notices`: the text a publisher ships with every installer, for the
// libraries linked into the installer stubs whose licences ask for it.
#include <CLI/CLI.hpp>

#include <iostream>
#include <string_view>

#include "commands.h"
#include "exit_codes.h"

// The text is made beside the build (our words and the licences as Debian
// ships them), where the package installs it from too; the assembler takes
// its bytes as they are.
#if defined(_WIN32)
#define SFXKIT_NOTICES_SECTION ".section .rdata,\"dr\"\n"
#define SFXKIT_NOTICES_RESUME ".text\n"
#else
#define SFXKIT_NOTICES_SECTION ".section .rodata\n"
#define SFXKIT_NOTICES_RESUME ".previous\n"
#endif
__asm__(SFXKIT_NOTICES_SECTION ".globl sfxkit_installer_notices_begin\nsfxkit_installer_notices_begin:\n"
        ".incbin \"" SFXKIT_NOTICES_FILE "\"\n"
        ".globl sfxkit_installer_notices_end\nsfxkit_installer_notices_end:\n" SFXKIT_NOTICES_RESUME);
extern "C" const char sfxkit_installer_notices_begin[], sfxkit_installer_notices_end[];

namespace sfx::packer {

std::string_view InstallerNotices() {
  return {sfxkit_installer_notices_begin,
          static_cast<std::size_t>(sfxkit_installer_notices_end - sfxkit_installer_notices_begin)};
}

const Command kNoticesCommand = {
    "notices", "print the notices to ship with every installer (the libraries inside it)", nullptr,
    [](CLI::App&) -> Runner {
      return [] {
        std::cout << InstallerNotices() << std::flush;
        return std::cout ? kExitOk : kExitIoFailure;
      };
    }};

}  // namespace sfx::packer
