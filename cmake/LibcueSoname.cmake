# The soname the virtual drive opens libcue by, read from the library itself
# (TW_LIBCUE_SONAME). Needs pkg_check_modules(LIBCUE ...) first.
find_library(TW_LIBCUE_LIBRARY cue HINTS ${LIBCUE_LIBRARY_DIRS})
set(TW_LIBCUE_SONAME "libcue.so.2")
if(TW_LIBCUE_LIBRARY AND CMAKE_OBJDUMP)
  execute_process(COMMAND ${CMAKE_OBJDUMP} -p ${TW_LIBCUE_LIBRARY} OUTPUT_VARIABLE tw_libcue_dump ERROR_QUIET)
  if(tw_libcue_dump MATCHES "SONAME +([^\n ]+)")
    set(TW_LIBCUE_SONAME "${CMAKE_MATCH_1}")
  endif()
endif()
