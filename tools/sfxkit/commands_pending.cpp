/*
 * Answers build, verify and info with a line on stderr and exit code 2, without looking at the
 * arguments.
 */
#include <cstdio>

#include "commands.h"

namespace sfx::packer {
int CommandBuild(const Args&) { std::fputs("sfxkit: build is not available yet\n", stderr); return 2; }
int CommandVerify(const Args&) { std::fputs("sfxkit: verify is not available yet\n", stderr); return 2; }
int CommandInfo(const Args&) { std::fputs("sfxkit: info is not available yet\n", stderr); return 2; }
}  // namespace sfx::packer
