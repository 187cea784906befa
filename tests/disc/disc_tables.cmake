# The disc tables and the disc identifier: pure, no drive and no window.
add_executable(disc_tables_test
  ${CMAKE_CURRENT_LIST_DIR}/toc_table_test.cpp
  ${CMAKE_CURRENT_LIST_DIR}/disc_id_test.cpp)
target_link_libraries(disc_tables_test PRIVATE tw_disc GTest::gtest_main)
gtest_discover_tests(disc_tables_test DISCOVERY_MODE PRE_TEST NO_PRETTY_VALUES PROPERTIES ENVIRONMENT "${TW_TEST_ENV}" LABELS unit)
