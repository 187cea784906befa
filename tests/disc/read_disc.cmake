# Reading a disc in, on the virtual drive, with no window.
add_executable(read_disc_test ${CMAKE_CURRENT_LIST_DIR}/read_disc_test.cpp)
target_include_directories(read_disc_test PRIVATE ${PROJECT_SOURCE_DIR}/tests)
target_compile_definitions(read_disc_test PRIVATE TW_DISCS_DIR="${PROJECT_SOURCE_DIR}/data/discs")
target_link_libraries(read_disc_test PRIVATE tw_disc tw_platform_nowindow GTest::gtest_main)
gtest_discover_tests(read_disc_test DISCOVERY_MODE PRE_TEST NO_PRETTY_VALUES PROPERTIES ENVIRONMENT "${TW_TEST_ENV}" LABELS unit)
