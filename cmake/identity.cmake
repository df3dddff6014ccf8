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

# The version as the program shows it: major.minor as "%d.%02d" (1.0.0.0 is "1.00").
math(EXPR love_version_minor "${PROJECT_VERSION_MINOR} + 0")
if(love_version_minor GREATER 99)
    message(FATAL_ERROR "Minor version ${love_version_minor} does not fit two digits")
endif()
if(love_version_minor LESS 10)
    set(love_version_minor "0${love_version_minor}")
endif()
math(EXPR love_version_major "${PROJECT_VERSION_MAJOR} + 0")
set(LOVE_VERSION_TEXT "${love_version_major}.${love_version_minor}")

# The four numbers of the Windows version record; missing parts count as 0.
set(LOVE_VERSION_NUMBERS)
foreach(part MAJOR MINOR PATCH TWEAK)
    if("${PROJECT_VERSION_${part}}" STREQUAL "")
        list(APPEND LOVE_VERSION_NUMBERS 0)
    else()
        math(EXPR number "${PROJECT_VERSION_${part}} + 0")
        list(APPEND LOVE_VERSION_NUMBERS ${number})
    endif()
endforeach()
string(REPLACE ";" "," LOVE_VERSION_COMMAS "${LOVE_VERSION_NUMBERS}")

