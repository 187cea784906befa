# The message catalog: lookups with and without the German catalog, and the
# German source against the built-in texts.
add_executable(catalog_test ${CMAKE_CURRENT_LIST_DIR}/catalog_test.cpp)
target_link_libraries(catalog_test PRIVATE tw_catalog GTest::gtest_main)
target_compile_definitions(catalog_test PRIVATE TW_DE_PO="${PROJECT_SOURCE_DIR}/data/catalogs/de.po")
if(TARGET catalogs)
  add_dependencies(catalog_test catalogs)
endif()
gtest_discover_tests(catalog_test DISCOVERY_MODE PRE_TEST NO_PRETTY_VALUES PROPERTIES ENVIRONMENT "${TW_TEST_ENV}" LABELS unit)
