# Fails when a source of src/ includes a folder above its own, includes a
# header of src/ in angle brackets, or includes through "..". Run as
#   cmake -DSOURCE_DIR=<src> -P CheckLayers.cmake
# Each folder may include itself and the folders before it in this list;
# the platform includes only itself.
set(TW_LAYERS platform catalog common config drive disc dbfile lookup ui app)

file(GLOB_RECURSE sources RELATIVE "${SOURCE_DIR}" "${SOURCE_DIR}/*.cpp" "${SOURCE_DIR}/*.h")
set(failures "")
foreach(source IN LISTS sources)
  string(REGEX MATCH "^[^/]+" folder "${source}")
  list(FIND TW_LAYERS "${folder}" level)
  if(level EQUAL -1)
    string(APPEND failures "  ${source}: the folder ${folder} is no layer\n")
    continue()
  endif()
  file(STRINGS "${SOURCE_DIR}/${source}" includes REGEX "^[ \t]*#[ \t]*include[ \t]*[\"<]")
  foreach(line IN LISTS includes)
    # A path with ".." names one folder and reaches another, so the folder
    # it starts with says nothing.
    string(REGEX MATCH "[\"<][^\">]*[\">]" written "${line}")
    if(written MATCHES "(^.|/)\\.\\.(/|.$)")
      string(APPEND failures "  ${source}: includes ${written} through ..\n")
      continue()
    endif()
    if(written MATCHES "^<(.*)>$")
      # A system header may share a first part with a folder of src/; only
      # a header that is there is one of the project's.
      set(header "${CMAKE_MATCH_1}")
      string(REGEX MATCH "^[^/]+" target "${header}")
      if(header MATCHES "/" AND IS_DIRECTORY "${SOURCE_DIR}/${target}" AND EXISTS "${SOURCE_DIR}/${header}")
        string(APPEND failures "  ${source}: includes <${header}> of src/ in angle brackets\n")
      endif()
      continue()
    endif()
    string(REGEX REPLACE "^\"(.*)\"$" "\\1" header "${written}")
    if(NOT header MATCHES "/")
      string(APPEND failures "  ${source}: \"${header}\" does not name its folder\n")
      continue()
    endif()
    string(REGEX MATCH "^[^/]+" target "${header}")
    list(FIND TW_LAYERS "${target}" target_level)
    if(target_level EQUAL -1 OR target_level GREATER level)
      string(APPEND failures "  ${source}: includes \"${header}\" from above\n")
    endif()
  endforeach()
endforeach()
if(failures)
  message(FATAL_ERROR "Includes that break the layers:\n${failures}")
endif()
