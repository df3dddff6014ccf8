# SPDX-License-Identifier: GPL-2.0-or-later
# What names and dates the program: used by the executable, its desktop files and its package.
# Sets variables only, so each directory that needs them includes it.

# Reverse-DNS id of the desktop entry, the AppStream component and the icon; Wayland matches the
# window to its entry by it.
set(LOVE_APP_ID io.github.olwentharis.LoveCalculator)
set(LOVE_HOMEPAGE https://github.com/olwentharis/love-calculator)
set(LOVE_AUTHORS "The Love calculator developers")
set(LOVE_MAINTAINER "${LOVE_AUTHORS} <olwentharis@users.noreply.github.com>")
set(LOVE_SUMMARY "Measure your love from the widths of two names")
# Day of the release of this version, for the AppStream release and the man page.
set(LOVE_RELEASE_DATE 2026-12-22)
set(LOVE_COPYRIGHT_YEAR 2026)

# The version, declared here alone: the program, its version record, AppStream data, manual
# page and Debian package all show it. Shown as major.minor, the minor in two digits ("1.00").
set(LOVE_VERSION_MAJOR 1)
set(LOVE_VERSION_MINOR 0)
if(LOVE_VERSION_MINOR GREATER 99)
    message(FATAL_ERROR "Minor version ${LOVE_VERSION_MINOR} does not fit two digits")
endif()
if(LOVE_VERSION_MINOR LESS 10)
    set(LOVE_VERSION_TEXT "${LOVE_VERSION_MAJOR}.0${LOVE_VERSION_MINOR}")
else()
    set(LOVE_VERSION_TEXT "${LOVE_VERSION_MAJOR}.${LOVE_VERSION_MINOR}")
endif()

# Four numbers, as the Windows version record and CMake's project version want them.
set(LOVE_VERSION_NUMBERS ${LOVE_VERSION_MAJOR} ${LOVE_VERSION_MINOR} 0 0)
string(REPLACE ";" "," LOVE_VERSION_COMMAS "${LOVE_VERSION_NUMBERS}")
string(REPLACE ";" "." LOVE_VERSION_DOTTED "${LOVE_VERSION_NUMBERS}")

# The Debian package's version, [epoch:]upstream as Debian's policy gives it for a package its
# upstream makes (a native one: no Debian revision). The first package was 1.0.0.0, which dpkg
# sorts above 1.00: the epoch 1 puts every later one above it. Debian names the file without it.
set(LOVE_DEBIAN_EPOCH 1)
set(LOVE_DEBIAN_VERSION "${LOVE_DEBIAN_EPOCH}:${LOVE_VERSION_TEXT}")
