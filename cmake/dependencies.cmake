# Third-party libraries, installed and never copied into the tree: Debian's
# -dev packages natively, and for MinGW the static builds that
# scripts/bootstrap cross-compiles from Debian's source packages into
# SFXKIT_DEPS_DIR/<triple> (zlib comes from libz-mingw-w64-dev).
if(WIN32)
  # The Windows platform module puts ".dll.a" first among library suffixes,
  # which would link zlib1.dll's import library; everything links statically.
  set(ZLIB_USE_STATIC_LIBS ON)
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
