# The windowing parts of the common module, on the Qt backend offscreen.
if(TARGET tw_platform_qt)
  add_executable(common_window_test
    ${CMAKE_CURRENT_LIST_DIR}/requesters_test.cpp
    ${CMAKE_CURRENT_LIST_DIR}/layout_test.cpp
    ${CMAKE_CURRENT_LIST_DIR}/file_requester_test.cpp
    ${CMAKE_CURRENT_LIST_DIR}/string_input_dialog_test.cpp
    ${CMAKE_CURRENT_LIST_DIR}/display_helpers_test.cpp
    ${CMAKE_CURRENT_LIST_DIR}/library_helpers_shared_test.cpp)
  target_link_libraries(common_window_test PRIVATE tw_common tw_platform_qt GTest::gtest_main)
  gtest_discover_tests(common_window_test DISCOVERY_MODE PRE_TEST NO_PRETTY_VALUES PROPERTIES ENVIRONMENT "${TW_TEST_ENV}" LABELS unit)
endif()
