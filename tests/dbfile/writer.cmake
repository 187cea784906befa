# The entry-file writer: disc tables and the user's data in, an entry file out.
add_executable(entry_writer_test
  ${CMAKE_CURRENT_LIST_DIR}/entry_writer_test.cpp
  ${CMAKE_CURRENT_LIST_DIR}/entry_titles_test.cpp
  ${CMAKE_CURRENT_LIST_DIR}/entry_failures_test.cpp)
target_compile_definitions(entry_writer_test PRIVATE TW_WRITER_FIXTURES="${CMAKE_CURRENT_LIST_DIR}/fixtures")
target_link_libraries(entry_writer_test PRIVATE tw_dbfile GTest::gtest_main)
gtest_discover_tests(entry_writer_test DISCOVERY_MODE PRE_TEST NO_PRETTY_VALUES PROPERTIES ENVIRONMENT "${TW_TEST_ENV}" LABELS unit)
