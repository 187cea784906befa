# The base layer's OS services: exec, libraries, start-up, tag lists, dos,
# icons and catalogs. No windowing backend is linked: the tests that need
# one register a scripted backend of their own.
set(TW_BASE_FIXTURES ${CMAKE_CURRENT_BINARY_DIR}/base_fixtures)

# Catalog fixtures compiled from small translation sources, laid out as a
# program directory: <fixtures>/catalogs/<language>/Tonearm.catalog.
set(tw_base_catalog_outputs)
foreach(fixture de:de de_AT:de_AT sv:sv_big_endian)
  string(REPLACE ":" ";" parts ${fixture})
  list(GET parts 0 language)
  list(GET parts 1 source)
  set(endianness little)
  if(source MATCHES "_big_endian$")
    set(endianness big)
  endif()
  set(out ${TW_BASE_FIXTURES}/catalogs/${language}/Tonearm.catalog)
  add_custom_command(OUTPUT ${out}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${TW_BASE_FIXTURES}/catalogs/${language}
    COMMAND ${GETTEXT_MSGFMT_EXECUTABLE} --endianness=${endianness} -o ${out}
            ${CMAKE_CURRENT_SOURCE_DIR}/base_fixtures/${source}.po
    DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/base_fixtures/${source}.po
    VERBATIM)
  list(APPEND tw_base_catalog_outputs ${out})
endforeach()
add_custom_target(platform_base_fixtures DEPENDS ${tw_base_catalog_outputs})

add_executable(platform_base_test
  ${CMAKE_CURRENT_SOURCE_DIR}/base_lists_test.cpp
  ${CMAKE_CURRENT_SOURCE_DIR}/base_memory_test.cpp
  ${CMAKE_CURRENT_SOURCE_DIR}/base_ports_test.cpp
  ${CMAKE_CURRENT_SOURCE_DIR}/base_devices_test.cpp
  ${CMAKE_CURRENT_SOURCE_DIR}/base_libraries_test.cpp
  ${CMAKE_CURRENT_SOURCE_DIR}/base_startup_test.cpp
  ${CMAKE_CURRENT_SOURCE_DIR}/base_tags_test.cpp
  ${CMAKE_CURRENT_SOURCE_DIR}/base_dos_test.cpp
  ${CMAKE_CURRENT_SOURCE_DIR}/base_icon_test.cpp
  ${CMAKE_CURRENT_SOURCE_DIR}/base_locale_test.cpp)
target_include_directories(platform_base_test PRIVATE ${CMAKE_CURRENT_SOURCE_DIR})
target_compile_definitions(platform_base_test PRIVATE TW_BASE_FIXTURES="${TW_BASE_FIXTURES}")
target_link_libraries(platform_base_test PRIVATE tw_platform_base GTest::gtest_main)
add_dependencies(platform_base_test platform_base_fixtures catalogs)
gtest_discover_tests(platform_base_test DISCOVERY_MODE PRE_TEST NO_PRETTY_VALUES PROPERTIES ENVIRONMENT "${TW_TEST_ENV}" LABELS unit)
