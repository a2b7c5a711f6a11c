# What `cmake --install` lays out under its prefix: the program and its PDF module, its
# desktop entry, icon, AppStream entry, D-Bus activation and interface, manual page and
# licence; and the Debian package that CPack makes of it (scripts/package.sh).

set(TENVO_ID com.mervane.edgeshelf)
set(TENVO_DOC_DIR ${CMAKE_INSTALL_DATADIR}/doc/tenvo-dock)

install(TARGETS tenvo-dock)
install(TARGETS tenvo-pdf LIBRARY DESTINATION ${TENVO_PDF_MODULE_INSTALL_DIR})
install(FILES data/${TENVO_ID}.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES data/icons/${TENVO_ID}.svg
  DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps)
foreach(size 16 22 24 32 48 64 128 256)
  install(FILES data/icons/${size}x${size}/${TENVO_ID}.png
    DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size}/apps)
endforeach()
configure_file(data/${TENVO_ID}.metainfo.xml.in ${TENVO_ID}.metainfo.xml @ONLY)
install(FILES ${CMAKE_CURRENT_BINARY_DIR}/${TENVO_ID}.metainfo.xml
  DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)
install(FILES data/${TENVO_ID}.Dock.xml DESTINATION ${CMAKE_INSTALL_DATADIR}/dbus-1/interfaces)
# The activation file names the program where it is installed, which is only known at install
# time (a package installs under another prefix than the build's).
install(CODE "
  set(TENVO_BINDIR \"\${CMAKE_INSTALL_PREFIX}/${CMAKE_INSTALL_BINDIR}\")
  set(service \"\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}/${CMAKE_INSTALL_DATADIR}/dbus-1/services/${TENVO_ID}.service\")
  message(STATUS \"Installing: \${service}\")
  configure_file(\"${CMAKE_CURRENT_SOURCE_DIR}/data/${TENVO_ID}.service.in\" \"\${service}\" @ONLY)
")

# The manual page and the package's changelog go compressed, as Debian has them.
configure_file(data/tenvo-dock.1.in tenvo-dock.1 @ONLY)
configure_file(data/changelog.in changelog @ONLY)
foreach(doc tenvo-dock.1 changelog)
  add_custom_command(OUTPUT ${doc}.gz
    COMMAND gzip -9nf -k ${doc}
    DEPENDS ${CMAKE_CURRENT_BINARY_DIR}/${doc}
    WORKING_DIRECTORY ${CMAKE_CURRENT_BINARY_DIR})
endforeach()
add_custom_target(compressed_docs ALL DEPENDS tenvo-dock.1.gz changelog.gz)
install(FILES ${CMAKE_CURRENT_BINARY_DIR}/tenvo-dock.1.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
install(FILES ${CMAKE_CURRENT_BINARY_DIR}/changelog.gz DESTINATION ${TENVO_DOC_DIR})
install(FILES LICENSE DESTINATION ${TENVO_DOC_DIR} RENAME copyright)

# Packaging installs what is built already (scripts/package.sh builds the program first), not
# the tests too.
set(CMAKE_SKIP_INSTALL_ALL_DEPENDENCY ON)
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME tenvo-dock)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_VENDOR "Tenvo Dock developers")
set(CPACK_PACKAGE_CONTACT "Tenvo Dock developers <tenvo-dock@mervane.com>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "folders and files on any edge of the screen")
set(CPACK_PACKAGE_DESCRIPTION
  "Tenvo Dock keeps folders and files in a small dock on any edge of any screen
of an X11 desktop. Clicking a folder browses it in columns beside the dock,
clicking a file previews it, and the search field finds everything inside the
kept folders. Scripts can keep, remove and list items through the command line
or D-Bus.")
set(CPACK_PACKAGE_DIRECTORY ${CMAKE_BINARY_DIR})
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_INSTALL_DEFAULT_DIRECTORY_PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE
  GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "${CPACK_PACKAGE_CONTACT}")
set(CPACK_DEBIAN_PACKAGE_SECTION utils)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE "https://mervane.com/edgeshelf/")
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# Beyond the libraries it links: Qt's X11 platform plugin, the icon themes it falls back to
# and the file types it names.
set(CPACK_DEBIAN_PACKAGE_DEPENDS "qt6-qpa-plugins, hicolor-icon-theme, shared-mime-info")
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "adwaita-icon-theme, libqt6svg6")
include(CPack)
