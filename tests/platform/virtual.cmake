# The virtual drive: disc images and its answers as an MMC drive.
add_executable(virtual_drive_test
  ${CMAKE_CURRENT_LIST_DIR}/virtual_images_test.cpp
  ${CMAKE_CURRENT_LIST_DIR}/virtual_drive_test.cpp)
target_include_directories(virtual_drive_test PRIVATE ${PROJECT_SOURCE_DIR}/tests)
target_compile_definitions(virtual_drive_test PRIVATE TW_DISCS_DIR="${PROJECT_SOURCE_DIR}/data/discs")
target_link_libraries(virtual_drive_test PRIVATE tw_platform_base GTest::gtest_main)
gtest_discover_tests(virtual_drive_test DISCOVERY_MODE PRE_TEST NO_PRETTY_VALUES PROPERTIES ENVIRONMENT "${TW_TEST_ENV}" LABELS unit)
