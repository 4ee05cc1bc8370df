# cmake -DOBJDUMP=<objdump> -DPROGRAM=<exe> -P check_system_imports.cmake
# Fails unless every DLL the program imports ships with Windows itself.
cmake_minimum_required(VERSION 3.25)
set(_system_dlls
  advapi32 bcrypt comctl32 comdlg32 crypt32 gdi32 gdiplus imm32 kernel32 msimg32
  msvcrt ntdll ole32 oleaut32 rpcrt4 setupapi shell32 shlwapi user32 userenv
  uxtheme version winmm ws2_32)
execute_process(COMMAND "${OBJDUMP}" -p "${PROGRAM}" OUTPUT_VARIABLE _dump RESULT_VARIABLE _rc)
if(NOT _rc EQUAL 0)
  message(FATAL_ERROR "${OBJDUMP} -p ${PROGRAM} failed")
endif()
string(REGEX MATCHALL "DLL Name: [^\r\n]+" _imports "${_dump}")
if(NOT _imports)
  message(FATAL_ERROR "${PROGRAM} shows no imports at all")
endif()
set(_foreign)
foreach(_line IN LISTS _imports)
  string(REGEX REPLACE "^DLL Name: " "" _dll "${_line}")
  string(TOLOWER "${_dll}" _name)
  string(REGEX REPLACE "\\.dll$" "" _name "${_name}")
  if(NOT _name IN_LIST _system_dlls)
    list(APPEND _foreign "${_dll}")
  endif()
endforeach()
if(_foreign)
  message(FATAL_ERROR "${PROGRAM} imports non-system DLLs: ${_foreign}")
endif()
message(STATUS "${PROGRAM} imports only system DLLs")
