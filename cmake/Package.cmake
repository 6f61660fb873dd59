# The Debian package (scripts/package.sh): everything `install` puts under /usr, with its
# dependencies found by dpkg-shlibdeps.

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME strandline)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_VENDOR "Oberlinn")
set(CPACK_PACKAGE_CONTACT "Strandline developers <strandline@oberlinn.invalid>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "news ticker that docks at the edge of the screen")
# CPack puts the summary first and indents the lines of the long description itself.
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION
  "Strandline shows the headlines of RSS, podcast, RDF and Atom feeds in a\nborderless bar that docks at the top or bottom edge of a monitor like a\npanel, or floats. A click opens an item, a double click its link.")
set(CPACK_DEBIAN_PACKAGE_SECTION net)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
# Qt finds its plugins (X11, SVG images) and the sound back end at run time: dpkg-shlibdeps
# cannot see them.
set(CPACK_DEBIAN_PACKAGE_DEPENDS "qt6-qpa-plugins, libqt6svg6, qt6-translations-l10n, xdg-utils")
include(CPack)
