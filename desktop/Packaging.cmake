# SPDX-License-Identifier: GPL-3.0-or-later
# The Debian package: `cpack -G DEB` in the build folder makes ostrel_<version>_<arch>.deb.
# Its library dependencies come from dpkg-shlibdeps; the plug-ins the program loads at run time
# (the SQLite driver, the display platforms) and the fonts it measures text with are named here.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME ostrel)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_VENDOR "The Ostrel developers")
set(CPACK_PACKAGE_CONTACT "${OSTREL_MAINTAINER}")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION misc)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS "libqt6sql6-sqlite, qt6-qpa-plugins, fonts-liberation2")
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION "household records organiser with a printed booklet
Ostrel keeps the records a household needs at hand in an emergency or when
dealing with banks, insurers and garages: addresses, bank cards, insurance
policies, family medical details, vehicles, warranties, restaurants,
emergency contacts, a directory of services and dates by month.
.
All of them print as one booklet, with a cover, a calendar and an index,
through an on-screen preview to a printer or a PDF file.")
include(CPack)
