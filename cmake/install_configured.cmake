# Installs a file made from a template at install time, so that the paths it
# names are those of the prefix it is installed under (`cmake --install
# --prefix P` may differ from the prefix the build was configured with).
# Run by install(CODE); honours DESTDIR and the install manifest.
# Variables: TEMPLATE, DESTINATION (relative to the prefix), PROGRAM (ON:
# executable), OUT_DIR (where the made file is kept), and PROJECT_VERSION and
# FUMBLO_RELEASE_DATE for the templates that name them.
set(CMAKE_INSTALL_FULL_BINDIR "${CMAKE_INSTALL_PREFIX}/bin")
set(CMAKE_INSTALL_FULL_DATADIR "${CMAKE_INSTALL_PREFIX}/share")
get_filename_component(name "${TEMPLATE}" NAME_WLE)
set(made "${OUT_DIR}/${name}")
configure_file("${TEMPLATE}" "${made}" @ONLY)
if(PROGRAM)
  file(INSTALL DESTINATION "${CMAKE_INSTALL_PREFIX}/${DESTINATION}" TYPE PROGRAM FILES "${made}")
else()
  file(INSTALL DESTINATION "${CMAKE_INSTALL_PREFIX}/${DESTINATION}" TYPE FILE FILES "${made}")
endif()
