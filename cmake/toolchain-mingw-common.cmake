# Shared by both MinGW-w64 toolchain files, which set SFXKIT_TRIPLE first.
set(CMAKE_C_COMPILER ${SFXKIT_TRIPLE}-gcc-posix)
set(CMAKE_CXX_COMPILER ${SFXKIT_TRIPLE}-g++-posix)
set(CMAKE_RC_COMPILER ${SFXKIT_TRIPLE}-windres)
get_filename_component(_sfx_root "${CMAKE_CURRENT_LIST_DIR}/.." ABSOLUTE)
# The cross-built libraries (scripts/bootstrap); SFXKIT_DEPS_DIR in the
# environment lets several work trees share one cache. Kept in the cache so
# that a later re-run of CMake from ninja, without that variable, still
# finds the same libraries.
if(DEFINED ENV{SFXKIT_DEPS_DIR})
  set(SFXKIT_DEPS_DIR "$ENV{SFXKIT_DEPS_DIR}" CACHE PATH "Cross-built libraries" FORCE)
elseif(NOT SFXKIT_DEPS_DIR)
  set(SFXKIT_DEPS_DIR "${_sfx_root}/build/deps" CACHE PATH "Cross-built libraries")
endif()
set(CMAKE_FIND_ROOT_PATH /usr/${SFXKIT_TRIPLE} "${SFXKIT_DEPS_DIR}/${SFXKIT_TRIPLE}")
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)
