# Third-party libraries, installed and never copied into the tree: Debian's
# -dev packages natively, and for MinGW the static builds that
# scripts/bootstrap cross-compiles from Debian's source packages into
# SFXKIT_DEPS_DIR/<triple> (zlib comes from libz-mingw-w64-dev).
# Those are built for size, which their users must keep in mind: libpng
# reads only (no writer, no text/time/metadata chunks), and on i686 the C
# libraries carry no unwind tables, so a C++ exception must never cross a
# libpng/libjpeg/giflib/minizip callback there; leave error callbacks with
# longjmp.
if(WIN32)
  # Everything is linked statically so that the programs import system DLLs
  # only. The platform files, read after the toolchain file, put .dll.a
  # first; zlib's finder adds it back unless told to prefer static.
  set(CMAKE_FIND_LIBRARY_SUFFIXES .a)
  set(ZLIB_USE_STATIC_LIBS ON)
  if(NOT EXISTS "${SFXKIT_DEPS_DIR}/.ready")
    message(FATAL_ERROR "No cross-built libraries in ${SFXKIT_DEPS_DIR}: "
                        "run scripts/bootstrap (or set SFXKIT_DEPS_DIR to a ready cache)")
  endif()
endif()
find_package(ZLIB REQUIRED)

find_path(MINIZIP_INCLUDE_DIR minizip/unzip.h REQUIRED)
find_library(MINIZIP_LIBRARY NAMES minizip REQUIRED)
add_library(sfx_minizip INTERFACE)
target_include_directories(sfx_minizip SYSTEM INTERFACE "${MINIZIP_INCLUDE_DIR}")
target_link_libraries(sfx_minizip INTERFACE "${MINIZIP_LIBRARY}" ZLIB::ZLIB)
add_library(sfx::minizip ALIAS sfx_minizip)

find_package(PNG REQUIRED)
find_package(JPEG REQUIRED)
find_package(GIF REQUIRED)

if(SFXKIT_TESTS AND NOT SFXKIT_FUZZ)
  find_package(GTest REQUIRED)
endif()

# The Debian source packages that the bootstrap unpacks hold real test
# images; tests that use them skip, saying so, when they are absent.
if(DEFINED ENV{SFXKIT_DEPS_DIR})
  set(_sources_default "$ENV{SFXKIT_DEPS_DIR}/src")
else()
  set(_sources_default "${PROJECT_SOURCE_DIR}/build/deps/src")
endif()
set(SFXKIT_DEPS_SOURCES_DIR "${_sources_default}" CACHE PATH
    "Unpacked Debian source packages of libpng, libjpeg-turbo and giflib (test images)")
