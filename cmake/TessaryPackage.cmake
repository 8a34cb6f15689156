# SPDX-License-Identifier: GPL-2.0-or-later
# The Debian package made by `cpack -G DEB` from the build folder. Its dependencies come from
# the shared libraries the programs link (dpkg-shlibdeps); the data it cannot learn that way
# are listed here.
set(CPACK_PACKAGE_NAME tessary)
set(CPACK_PACKAGE_VENDOR "Kalbrix")
set(CPACK_PACKAGE_CONTACT "Kalbrix Tessary maintainers <tessary@kalbrix.com>")
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "Label designer and label printer")
set(CPACK_PACKAGE_DESCRIPTION
  "Kalbrix Tessary designs labels on label sheets chosen from a catalog, merges the records of"
  "address books and other data files into them and prints them through its own preview."
  "The catalog includes the label templates of gLabels (glabels-data, GPL-2.0-or-later).")
string(JOIN "\n" CPACK_PACKAGE_DESCRIPTION ${CPACK_PACKAGE_DESCRIPTION})
set(CPACK_RESOURCE_FILE_LICENSE ${CMAKE_SOURCE_DIR}/LICENSE)
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION graphics)
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE "https://www.kalbrix.com/")
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# Loaded at run time, so no linked library names them: the SQLite driver of Qt SQL, the SVG
# icon engine, the fonts of the label texts and the desktop's icon theme.
set(CPACK_DEBIAN_PACKAGE_DEPENDS "libqt6sql6-sqlite, libqt6svg6, qt6-image-formats-plugins")
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "fonts-liberation2, fonts-nanum, breeze-icon-theme, qt6-translations-l10n, xdg-utils")
set(CPACK_GENERATOR DEB)
include(CPack)
