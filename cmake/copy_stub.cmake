# Copies a built stub to where the packer embeds it from, or writes an empty
# file when the stub has not been built (the packer then carries none and
# says so). Touches the copy only when its bytes change.
if(EXISTS "${FROM}")
  file(COPY_FILE "${FROM}" "${TO}" ONLY_IF_DIFFERENT)
elseif(NOT EXISTS "${TO}")
  file(WRITE "${TO}" "")
else()
  file(SIZE "${TO}" _size)
  if(NOT _size EQUAL 0)
    file(WRITE "${TO}" "")
  endif()
endif()
