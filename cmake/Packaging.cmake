# The Debian package, made by `cpack -G DEB` in the build folder (scripts/package.sh builds and
# checks it). Dependencies come from the libraries the program links (dpkg-shlibdeps), and libcups2.

set(ZARN_PACKAGE_NAME zarnvirtualusb)
set(ZARN_PACKAGE_MAINTAINER "The ${PROJECT_NAME} developers <${ZARN_PACKAGE_NAME}@${ZARN_VENDOR_HOST}>"
  CACHE STRING "Maintainer of the Debian package, \"Name <address>\"")
# The day this version was released, for the package changelog and the AppStream release.
set(ZARN_RELEASE_DATE 2026-12-31)
set(ZARN_RELEASE_DATE_RFC2822 "Thu, 31 Dec 2026 00:00:00 +0000")
string(SUBSTRING ${ZARN_RELEASE_DATE} 0 4 ZARN_RELEASE_YEAR)

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME ${ZARN_PACKAGE_NAME})
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_VENDOR "The ${PROJECT_NAME} developers")
set(CPACK_PACKAGE_CONTACT ${ZARN_PACKAGE_MAINTAINER})
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "desktop client for network USB print servers")
set(CPACK_PACKAGE_DESCRIPTION "${PROJECT_NAME} finds the small print servers of the office network,
each sharing one USB device, usually a printer, logs in to the ones the user
adds, and shows in one table what each printer is doing. From the table the
user takes a printer for a while, gives it back, or frees it from another
computer; while this computer holds a printer, the program attaches it
through its own USB client. Passwords go to the desktop's secret store.")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_INSTALL_DEFAULT_DIRECTORY_PERMISSIONS
  OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION net)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE ${ZARN_VENDOR_URL})
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# libcups is opened at run time, once a print queue is watched, so dpkg-shlibdeps does not see it.
set(CPACK_DEBIAN_PACKAGE_DEPENDS "libcups2")
# Passwords are kept by a Secret Service; without one the program keeps them for the session only.
# Qt's own button texts in Chinese come from Qt's translations; without them they stay English.
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "gnome-keyring, qttranslations5-l10n")
set(CPACK_DEBIAN_COMPRESSION_TYPE xz)

include(CPack)
