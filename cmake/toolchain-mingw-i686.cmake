# Cross build with Debian's MinGW-w64 (i686), statically linked.
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR i686)
set(SFXKIT_TRIPLE i686-w64-mingw32)
include("${CMAKE_CURRENT_LIST_DIR}/toolchain-mingw-common.cmake")
# Test programs run under the same Wine, whose 32-bit half starts them.
set(CMAKE_CROSSCOMPILING_EMULATOR "${_sfx_root}/scripts/wine-run")
