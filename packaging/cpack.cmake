# The Debian package, made by scripts/package with CPack's DEB generator from
# what the install rules install under /usr.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME tanko)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_VENDOR "TANKO contributors")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "fuel station receipt printing (struk SPBU)")
# CPack indents the lines and writes the empty one as " .".
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION "TANKO is a desktop program with which a fuel station operator types one
fuel purchase and prints it as a receipt on a 58 or 80 mm ESC/POS thermal
printer through CUPS. It offers eight Format 1 and four Format 2 receipt
layouts and an optional logo. The windows speak Indonesian.

The command tanko-struk prints a receipt from a data file without a window.")
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "${TANKO_MAINTAINER}")
set(CPACK_DEBIAN_PACKAGE_SECTION misc)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
# Libraries from the binaries; the platform plugins are loaded at run time,
# so no library link names them, yet no window opens without them.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS "qt6-qpa-plugins")
# The scheduler may run on another machine (CUPS_SERVER), so it is not a must.
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "cups")
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_COMPRESSION_TYPE xz)
include(CPack)
