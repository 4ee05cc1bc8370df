# Cross build with Debian's MinGW-w64 (x86_64), statically linked.
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)
set(SFXKIT_TRIPLE x86_64-w64-mingw32)
include("${CMAKE_CURRENT_LIST_DIR}/toolchain-mingw-common.cmake")
# Test programs run under the 64-bit Wine loader (see scripts/wine-run).
set(CMAKE_CROSSCOMPILING_EMULATOR "${_sfx_root}/scripts/wine-run")
