# The utility library's common module. Pure parts and the base platform run
# without any display (tw_platform_nowindow); requesters, layout on a screen,
# the file requester, the string-input dialog and the display helpers run on
# the Qt backend offscreen.
add_executable(common_test
  ${CMAKE_CURRENT_LIST_DIR}/tag_editing_test.cpp
  ${CMAKE_CURRENT_LIST_DIR}/listview_buffers_test.cpp
  ${CMAKE_CURRENT_LIST_DIR}/layout_math_test.cpp
  ${CMAKE_CURRENT_LIST_DIR}/tooltypes_test.cpp
  ${CMAKE_CURRENT_LIST_DIR}/other_helpers_test.cpp
  ${CMAKE_CURRENT_LIST_DIR}/file_paths_test.cpp
  ${CMAKE_CURRENT_LIST_DIR}/library_helpers_test.cpp
  ${CMAKE_CURRENT_LIST_DIR}/requesters_nowindow_test.cpp)
target_link_libraries(common_test PRIVATE tw_common tw_disc tw_platform_nowindow GTest::gtest_main)
gtest_discover_tests(common_test DISCOVERY_MODE PRE_TEST NO_PRETTY_VALUES PROPERTIES ENVIRONMENT "${TW_TEST_ENV}" LABELS unit)

include(${CMAKE_CURRENT_LIST_DIR}/common_window.cmake OPTIONAL)
