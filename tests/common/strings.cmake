# The string module and the text helpers: no platform, no window.
add_executable(strings_test
  ${CMAKE_CURRENT_LIST_DIR}/string_functions_test.cpp
  ${CMAKE_CURRENT_LIST_DIR}/text_helpers_test.cpp)
target_link_libraries(strings_test PRIVATE tw_common GTest::gtest_main)
gtest_discover_tests(strings_test DISCOVERY_MODE PRE_TEST NO_PRETTY_VALUES PROPERTIES ENVIRONMENT "${TW_TEST_ENV}" LABELS unit)
