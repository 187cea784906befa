# Start-up, configuration and the help command line.
add_executable(test_app_config ${CMAKE_CURRENT_LIST_DIR}/tool_types_test.cpp ${CMAKE_CURRENT_LIST_DIR}/help_command_test.cpp)
target_link_libraries(test_app_config PRIVATE tw_app tw_platform_qt GTest::gtest_main)
gtest_discover_tests(test_app_config DISCOVERY_MODE PRE_TEST NO_PRETTY_VALUES PROPERTIES ENVIRONMENT "${TW_TEST_ENV}" LABELS unit)

add_executable(test_app_startup ${CMAKE_CURRENT_LIST_DIR}/startup_test.cpp)
target_link_libraries(test_app_startup PRIVATE tw_app tw_platform_qt GTest::gtest_main)
add_dependencies(test_app_startup catalogs)
target_compile_definitions(test_app_startup PRIVATE TW_GERMAN_CATALOG="${CMAKE_RUNTIME_OUTPUT_DIRECTORY}/catalogs/de/Tonearm.catalog")
gtest_discover_tests(test_app_startup DISCOVERY_MODE PRE_TEST NO_PRETTY_VALUES PROPERTIES ENVIRONMENT "${TW_TEST_ENV}" LABELS unit)

# Its own process: the font configuration is read once, when the toolkit
# starts, and the test names it before that.
add_executable(test_app_startup_nofont ${CMAKE_CURRENT_LIST_DIR}/startup_nofont_test.cpp)
target_link_libraries(test_app_startup_nofont PRIVATE tw_app tw_platform_qt GTest::gtest_main)
target_compile_definitions(test_app_startup_nofont PRIVATE TW_EMPTY_FONTS_CONF="${CMAKE_CURRENT_LIST_DIR}/empty-fonts.conf")
gtest_discover_tests(test_app_startup_nofont DISCOVERY_MODE PRE_TEST NO_PRETTY_VALUES PROPERTIES ENVIRONMENT "${TW_TEST_ENV}" LABELS unit)
