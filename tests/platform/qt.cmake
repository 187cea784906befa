# The Qt windowing backend, under Qt's offscreen platform. The display-probe
# and missing-font cases run a small helper in a child process, since both
# concern how the process starts.
if(TARGET tw_platform_qt)
  find_package(Qt6 COMPONENTS Test REQUIRED)

  add_executable(platform_qt_probe ${CMAKE_CURRENT_SOURCE_DIR}/qt_probe_helper.cpp)
  target_link_libraries(platform_qt_probe PRIVATE tw_platform_qt)

  add_executable(platform_qt_test
    ${CMAKE_CURRENT_SOURCE_DIR}/qt_windows_test.cpp
    ${CMAKE_CURRENT_SOURCE_DIR}/qt_gadgets_test.cpp
    ${CMAKE_CURRENT_SOURCE_DIR}/qt_menus_test.cpp
    ${CMAKE_CURRENT_SOURCE_DIR}/qt_requesters_test.cpp
    ${CMAKE_CURRENT_SOURCE_DIR}/qt_screen_test.cpp
    ${CMAKE_CURRENT_SOURCE_DIR}/qt_process_test.cpp)
  target_link_libraries(platform_qt_test PRIVATE tw_platform_qt Qt6::Test GTest::gtest_main)
  target_compile_definitions(platform_qt_test PRIVATE
    TW_QT_PROBE="$<TARGET_FILE:platform_qt_probe>"
    TW_EMPTY_FONTS_DIR="${CMAKE_CURRENT_SOURCE_DIR}/qt_fixtures")
  add_dependencies(platform_qt_test platform_qt_probe)
  gtest_discover_tests(platform_qt_test DISCOVERY_MODE PRE_TEST NO_PRETTY_VALUES
    PROPERTIES ENVIRONMENT "${TW_TEST_ENV}" LABELS unit)
endif()

# The backend for programs without a display.
add_executable(platform_nowindow_test ${CMAKE_CURRENT_SOURCE_DIR}/qt_nowindow_test.cpp)
target_link_libraries(platform_nowindow_test PRIVATE tw_platform_nowindow GTest::gtest_main)
gtest_discover_tests(platform_nowindow_test DISCOVERY_MODE PRE_TEST NO_PRETTY_VALUES
  PROPERTIES ENVIRONMENT "${TW_TEST_ENV}" LABELS unit)
