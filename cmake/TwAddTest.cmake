# tw_add_test(<target> SOURCES <file>...
#             [LIBS <library>...] [LABELS <label>...] [ENV <NAME=value>...]
#             [DEFINITIONS <definition>...] [DEPENDS <target>...] [NO_MAIN])
#
# Adds one GoogleTest executable of tests/<folder>/ and registers its cases
# with ctest as "<folder>.<Suite>.<Case>" (folder with "/" as "."). The
# target is named test_<folder>_<module> (folder with "/" as "_"); another
# name fails the configure, so the names say where a test lives. Every
# executable links tw_test_support and GoogleTest's main (NO_MAIN: the
# test brings its own), runs with ${TW_TEST_ENV} plus ENV, and carries the
# label "unit" unless LABELS names others.
function(tw_add_test target)
  cmake_parse_arguments(PARSE_ARGV 1 arg "NO_MAIN" "" "SOURCES;LIBS;LABELS;ENV;DEFINITIONS;DEPENDS")
  if(arg_UNPARSED_ARGUMENTS)
    message(FATAL_ERROR "tw_add_test(${target}): unknown arguments ${arg_UNPARSED_ARGUMENTS}")
  endif()
  if(NOT arg_SOURCES)
    message(FATAL_ERROR "tw_add_test(${target}): no SOURCES")
  endif()

  file(RELATIVE_PATH folder ${PROJECT_SOURCE_DIR}/tests ${CMAKE_CURRENT_SOURCE_DIR})
  string(REPLACE "/" "_" folder_id "${folder}")
  string(REPLACE "/" "." folder_prefix "${folder}")
  if(NOT target MATCHES "^test_${folder_id}_[a-z0-9_]+$")
    message(FATAL_ERROR "tw_add_test(${target}): a test in tests/${folder} is named test_${folder_id}_<module>")
  endif()

  add_executable(${target} ${arg_SOURCES})
  if(arg_NO_MAIN)
    set(main GTest::gtest)
  else()
    set(main GTest::gtest_main)
  endif()
  target_link_libraries(${target} PRIVATE ${arg_LIBS} tw_test_support ${main})
  if(arg_DEFINITIONS)
    target_compile_definitions(${target} PRIVATE ${arg_DEFINITIONS})
  endif()
  if(arg_DEPENDS)
    add_dependencies(${target} ${arg_DEPENDS})
  endif()

  set(labels unit)
  if(arg_LABELS)
    set(labels ${arg_LABELS})
  endif()
  set(environment ${TW_TEST_ENV} ${arg_ENV})
  # Labels and environment are set by a file of our own that ctest reads
  # after the discovered cases: gtest_discover_tests would flatten a
  # property holding more than one value. (Cases with "[" or "]" in their
  # names stay out of the list, so keep those out of test names.)
  gtest_discover_tests(${target}
    DISCOVERY_MODE PRE_TEST
    NO_PRETTY_VALUES
    TEST_PREFIX "${folder_prefix}."
    TEST_LIST ${target}_TESTS)
  set(properties_file ${CMAKE_CURRENT_BINARY_DIR}/${target}_properties.cmake)
  file(GENERATE OUTPUT ${properties_file} CONTENT
"if(${target}_TESTS)
  set_tests_properties(\${${target}_TESTS} PROPERTIES
    ENVIRONMENT [==[${environment}]==]
    LABELS [==[${labels}]==])
endif()
")
  set_property(DIRECTORY APPEND PROPERTY TEST_INCLUDE_FILES ${properties_file})
endfunction()
