# Adds every folder below the current one that has a CMakeLists.txt, so each
# subsystem's tests, fuzz targets and benchmarks live in a folder of their
# own without a list to keep.
function(sfx_add_subfolders)
  file(GLOB _dirs LIST_DIRECTORIES true CONFIGURE_DEPENDS "${CMAKE_CURRENT_SOURCE_DIR}/*")
  foreach(_dir IN LISTS _dirs)
    if(IS_DIRECTORY "${_dir}" AND EXISTS "${_dir}/CMakeLists.txt")
      add_subdirectory("${_dir}")
    endif()
  endforeach()
endfunction()
