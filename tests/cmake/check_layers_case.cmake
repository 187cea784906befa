# One case of cmake/CheckLayers.cmake: copies the fixture tree to WORK_DIR,
# appends LINE to FILE there (when given), runs the check on the copy and
# expects it to pass when EXPECT is empty, else to fail with EXPECT as the
# one failure it reports.
file(REMOVE_RECURSE "${WORK_DIR}")
file(COPY "${FIXTURE_DIR}/" DESTINATION "${WORK_DIR}")
if(DEFINED FILE)
  file(APPEND "${WORK_DIR}/${FILE}" "${LINE}\n")
endif()
execute_process(COMMAND "${CMAKE_COMMAND}" -DSOURCE_DIR=${WORK_DIR} -P "${CHECK_SCRIPT}"
  RESULT_VARIABLE result OUTPUT_VARIABLE output ERROR_VARIABLE output)
if(EXPECT STREQUAL "")
  if(NOT result EQUAL 0)
    message(FATAL_ERROR "A clean tree fails the check:\n${output}")
  endif()
  return()
endif()
if(result EQUAL 0)
  message(FATAL_ERROR "'${LINE}' in ${FILE} passes the check")
endif()
string(FIND "${output}" "${EXPECT}\n" at)
# Each failure line names its source once; a second line would be a second
# report of the same include.
string(REGEX MATCHALL "\n *${FILE}:" reports "${output}")
list(LENGTH reports count)
if(at EQUAL -1 OR NOT count EQUAL 1)
  message(FATAL_ERROR "Expected only the failure\n${EXPECT}\ngot:\n${output}")
endif()
