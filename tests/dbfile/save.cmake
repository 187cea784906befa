# Save and Save To with the real writer and genre chooser, offscreen.
add_executable(test_save_entry ${CMAKE_CURRENT_LIST_DIR}/save_test.cpp)
target_link_libraries(test_save_entry PRIVATE tw_app tw_platform_qt GTest::gtest)
gtest_discover_tests(test_save_entry DISCOVERY_MODE PRE_TEST NO_PRETTY_VALUES PROPERTIES ENVIRONMENT "${TW_TEST_ENV}" LABELS unit)
target_compile_definitions(test_save_entry PRIVATE QT_NO_KEYWORDS)
