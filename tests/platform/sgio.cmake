# The SG_IO backend: result mapping, exchange parameters, names and opening,
# against a fake kernel behind the backend's system-call seam.
add_executable(sgio_test
  ${CMAKE_CURRENT_SOURCE_DIR}/sgio_result_map_test.cpp
  ${CMAKE_CURRENT_SOURCE_DIR}/sgio_device_test.cpp)
target_link_libraries(sgio_test PRIVATE tw_platform_base GTest::gtest_main)
gtest_discover_tests(sgio_test DISCOVERY_MODE PRE_TEST NO_PRETTY_VALUES PROPERTIES ENVIRONMENT "${TW_TEST_ENV}" LABELS unit)
