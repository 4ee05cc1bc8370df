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

# Whole-buffer inflation, deflation and CRC-32, about twice zlib's speed;
# zlib stays for streams.
find_path(LIBDEFLATE_INCLUDE_DIR libdeflate.h REQUIRED)
find_library(LIBDEFLATE_LIBRARY NAMES deflate REQUIRED)
add_library(sfx_libdeflate INTERFACE)
target_include_directories(sfx_libdeflate SYSTEM INTERFACE "${LIBDEFLATE_INCLUDE_DIR}")
target_link_libraries(sfx_libdeflate INTERFACE "${LIBDEFLATE_LIBRARY}")
add_library(sfx::libdeflate ALIAS sfx_libdeflate)

# LZMA2 for the solid payload: the packer encodes, the stub decodes.
find_path(LZMA_INCLUDE_DIR lzma.h REQUIRED)
find_library(LZMA_LIBRARY NAMES lzma REQUIRED)
add_library(sfx_lzma INTERFACE)
target_include_directories(sfx_lzma SYSTEM INTERFACE "${LZMA_INCLUDE_DIR}")
target_link_libraries(sfx_lzma INTERFACE "${LZMA_LIBRARY}")
if(WIN32)
  # The static library: no import declarations.
  target_compile_definitions(sfx_lzma INTERFACE LZMA_API_STATIC)
endif()
add_library(sfx::lzma ALIAS sfx_lzma)

find_package(PNG REQUIRED)
# The x64 Windows packer writes PNG previews, which the stub's libpng
# cannot: it links the whole libpng that the bootstrap builds beside it.
if(WIN32 AND CMAKE_SYSTEM_PROCESSOR STREQUAL "x86_64")
  set(_png_full "${SFXKIT_DEPS_DIR}/x86_64-w64-mingw32/png-full")
  find_path(SFXKIT_PNG_FULL_INCLUDE_DIR png.h PATHS "${_png_full}/include" NO_DEFAULT_PATH NO_CMAKE_FIND_ROOT_PATH)
  find_library(SFXKIT_PNG_FULL_LIBRARY png16 PATHS "${_png_full}/lib" NO_DEFAULT_PATH NO_CMAKE_FIND_ROOT_PATH)
  if(NOT SFXKIT_PNG_FULL_INCLUDE_DIR OR NOT SFXKIT_PNG_FULL_LIBRARY)
    message(FATAL_ERROR "No whole libpng for the Windows packer in ${_png_full}: run scripts/bootstrap")
  endif()
  add_library(sfx_png_full INTERFACE)
  target_include_directories(sfx_png_full SYSTEM INTERFACE "${SFXKIT_PNG_FULL_INCLUDE_DIR}")
  target_link_libraries(sfx_png_full INTERFACE "${SFXKIT_PNG_FULL_LIBRARY}" ZLIB::ZLIB)
  add_library(sfx::png_full ALIAS sfx_png_full)

  # The packer's header-only libraries come from Debian's packages, made for
  # any compiler. Only their own folders are offered to the cross build,
  # through links in the build tree: the host's other headers stay out.
  set(SFXKIT_HOST_HEADERS "${CMAKE_BINARY_DIR}/host-headers")
  foreach(_dir CLI nlohmann toml++)
    if(NOT EXISTS "/usr/include/${_dir}")
      message(FATAL_ERROR "/usr/include/${_dir} is missing: run scripts/bootstrap")
    endif()
    file(MAKE_DIRECTORY "${SFXKIT_HOST_HEADERS}")
    file(CREATE_LINK "/usr/include/${_dir}" "${SFXKIT_HOST_HEADERS}/${_dir}" SYMBOLIC)
  endforeach()
endif()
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
