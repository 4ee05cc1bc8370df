# Converts SFXKIT_INTEGRITY_SALT to code page 936 and writes it as a byte
# array header, refusing any value that is not exactly 79 bytes there.
find_program(SFXKIT_ICONV iconv REQUIRED)
set(_salt_utf8 "${CMAKE_BINARY_DIR}/generated/salt.utf8")
set(_salt_gbk "${CMAKE_BINARY_DIR}/generated/salt.cp936")
file(WRITE "${_salt_utf8}" "${SFXKIT_INTEGRITY_SALT}")
execute_process(COMMAND "${SFXKIT_ICONV}" -f UTF-8 -t CP936 "${_salt_utf8}"
                OUTPUT_FILE "${_salt_gbk}" RESULT_VARIABLE _rc)
if(NOT _rc EQUAL 0)
  message(FATAL_ERROR "SFXKIT_INTEGRITY_SALT cannot be written in code page 936")
endif()
file(READ "${_salt_gbk}" _hex HEX)
string(LENGTH "${_hex}" _hexlen)
if(NOT _hexlen EQUAL 158)
  math(EXPR _len "${_hexlen} / 2")
  message(FATAL_ERROR "SFXKIT_INTEGRITY_SALT is ${_len} bytes in code page 936; it must be 79")
endif()
string(REGEX REPLACE "([0-9a-f][0-9a-f])" "'\\\\x\\1'," _bytes "${_hex}")
file(WRITE "${CMAKE_BINARY_DIR}/generated/sfxkit/integrity_salt.h.tmp"
"// Generated from SFXKIT_INTEGRITY_SALT; do not edit.\n#pragma once\n#include <string_view>\nnamespace sfx {\ninline constexpr char kIntegritySaltBytes[] = {${_bytes}};\ninline constexpr std::string_view kIntegritySalt{kIntegritySaltBytes, sizeof kIntegritySaltBytes};\n}  // namespace sfx\n")
configure_file("${CMAKE_BINARY_DIR}/generated/sfxkit/integrity_salt.h.tmp"
               "${CMAKE_BINARY_DIR}/generated/sfxkit/integrity_salt.h" COPYONLY)
