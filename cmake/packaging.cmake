# SPDX-License-Identifier: GPL-2.0-or-later
# The Debian package, made by `cpack -G DEB` from what cmake/install.cmake installs.
include_guard(GLOBAL)
include(${CMAKE_CURRENT_LIST_DIR}/identity.cmake)

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME love-calculator)
set(CPACK_PACKAGE_VENDOR "${LOVE_AUTHORS}")
set(CPACK_PACKAGE_CONTACT "${LOVE_MAINTAINER}")
set(CPACK_PACKAGE_HOMEPAGE_URL "${LOVE_HOMEPAGE}")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "${LOVE_SUMMARY}")
# Lines of at most 80 characters, as dpkg shows them.
string(JOIN "\n" CPACK_PACKAGE_DESCRIPTION
    "Type your name and the name of the person you love, press Calculate, and"
    "the window shows your love measure: one hundred times the width of your"
    "name divided by the width of theirs, both measured as drawn in the"
    "window's font.")
set(CPACK_PACKAGE_VERSION ${LOVE_VERSION_TEXT})
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)

# LOVE_DEBIAN_VERSION (cmake/identity.cmake): the epoch and the version.
set(CPACK_DEBIAN_PACKAGE_EPOCH ${LOVE_DEBIAN_EPOCH})
set(CPACK_DEBIAN_PACKAGE_VERSION ${LOVE_VERSION_TEXT})
# The file named as Debian names it, without the epoch, which CPack's default name keeps.
find_program(LOVE_DPKG dpkg)
if(LOVE_DPKG)
    execute_process(COMMAND ${LOVE_DPKG} --print-architecture OUTPUT_VARIABLE love_architecture
        OUTPUT_STRIP_TRAILING_WHITESPACE RESULT_VARIABLE love_dpkg_status)
endif()
if(LOVE_DPKG AND love_dpkg_status EQUAL 0)
    set(CPACK_DEBIAN_PACKAGE_ARCHITECTURE ${love_architecture})
    set(CPACK_DEBIAN_FILE_NAME
        "${CPACK_PACKAGE_NAME}_${LOVE_VERSION_TEXT}_${love_architecture}.deb")
else()
    set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
endif()
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "${LOVE_MAINTAINER}")
# Not "games": that section wants the executable in /usr/games.
set(CPACK_DEBIAN_PACKAGE_SECTION misc)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE "${LOVE_HOMEPAGE}")
# Libraries are found by dpkg-shlibdeps; Wayland sessions want Qt's Wayland platform too.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# Debian shares fonts between programs rather than have each carry copies: its package is made
# from a build configured with -DLOVE_BUILT_IN_FONTS=OFF and depends on the packages that hold
# the stand-in faces instead (window/stand_in_faces.tsv, read by cmake/stand_in_faces.cmake).
if(NOT LOVE_BUILT_IN_FONTS)
    list(JOIN LOVE_STAND_IN_PACKAGES ", " CPACK_DEBIAN_PACKAGE_DEPENDS)
endif()
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS qt6-wayland)
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)

# CPack dates the package's files and its archives SOURCE_DATE_EPOCH when that is set: the
# commit's time (cmake/reproducible.cmake) unless cpack's environment names another.
if(LOVE_SOURCE_DATE_EPOCH)
    file(CONFIGURE OUTPUT ${PROJECT_BINARY_DIR}/CPackProjectConfig.cmake CONTENT [[
if("$ENV{SOURCE_DATE_EPOCH}" STREQUAL "")
    set(ENV{SOURCE_DATE_EPOCH} @LOVE_SOURCE_DATE_EPOCH@)
endif()
]] @ONLY)
    set(CPACK_PROJECT_CONFIG_FILE ${PROJECT_BINARY_DIR}/CPackProjectConfig.cmake)
endif()

include(CPack)
