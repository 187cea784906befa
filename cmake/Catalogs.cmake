# Translation catalogs: tw_add_catalog(<language> <po file>) compiles a
# gettext source into bin/catalogs/<language>/Tonearm.catalog, beside every
# executable of the build, and installs it into the data directory. The
# target "catalogs" builds them all; test targets that read catalogs depend
# on it.
find_package(Gettext REQUIRED)

if(NOT TARGET catalogs)
  add_custom_target(catalogs ALL)
endif()

function(tw_add_catalog language po_file)
  get_filename_component(po_path "${po_file}" ABSOLUTE BASE_DIR "${CMAKE_CURRENT_SOURCE_DIR}")
  set(out_dir "${CMAKE_RUNTIME_OUTPUT_DIRECTORY}/catalogs/${language}")
  set(out_file "${out_dir}/Tonearm.catalog")
  add_custom_command(
    OUTPUT "${out_file}"
    COMMAND ${CMAKE_COMMAND} -E make_directory "${out_dir}"
    COMMAND ${GETTEXT_MSGFMT_EXECUTABLE} --check-format -o "${out_file}" "${po_path}"
    DEPENDS "${po_path}"
    COMMENT "Building the ${language} catalog"
    VERBATIM)
  add_custom_target(catalog_${language} DEPENDS "${out_file}")
  add_dependencies(catalogs catalog_${language})
  install(FILES "${out_file}"
          DESTINATION "${CMAKE_INSTALL_DATADIR}/trackwright/catalogs/${language}")
endfunction()
