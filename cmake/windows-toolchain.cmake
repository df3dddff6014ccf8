# SPDX-License-Identifier: GPL-2.0-or-later
# The toolchain of the windows preset: the static Qt for Windows x86-64 that
# tools/build-qt-for-windows builds once into the user's cache (LOVE_WINDOWS_QT, its prefix), and
# through Qt's own toolchain file Debian's MinGW-w64 compilers. Qt's version is the host Qt's,
# whose tools (moc, rcc, uic) the build runs.
if(NOT LOVE_WINDOWS_QT)
    if(DEFINED ENV{XDG_CACHE_HOME} AND NOT "$ENV{XDG_CACHE_HOME}" STREQUAL "")
        set(cache "$ENV{XDG_CACHE_HOME}")
    else()
        set(cache "$ENV{HOME}/.cache")
    endif()
    execute_process(COMMAND qtpaths6 --query QT_VERSION
        OUTPUT_VARIABLE version OUTPUT_STRIP_TRAILING_WHITESPACE ERROR_QUIET)
    set(LOVE_WINDOWS_QT "${cache}/love-calculator/qt-${version}-windows-x86_64"
        CACHE PATH "The static Qt for Windows (tools/build-qt-for-windows)")
endif()
set(qt_toolchain "${LOVE_WINDOWS_QT}/lib/cmake/Qt6/qt.toolchain.cmake")
if(NOT EXISTS "${qt_toolchain}")
    message(FATAL_ERROR "No Qt for Windows in ${LOVE_WINDOWS_QT}: tools/build-qt-for-windows "
        "builds it (tools/build-for-windows runs it first)")
endif()
# A static Qt's plugins are linked into each executable that uses their module, the defaults of
# each kind (the windows platform, the image formats, the style) unless a target asks for
# others, once find_package(Qt6) has loaded their packages. Debian's qt6-base since 6.8
# (enable_skip_plugins.patch) turns that loading off by default, for its shared Qt; built from
# that source, the program would have no platform to start on.
set(QT_SKIP_AUTO_PLUGIN_INCLUSION OFF)
# Qt's toolchain file loads the compilers' one (tools/build-qt-for-windows keeps it beside Qt) by
# the path it had when Qt was built: a Qt moved or copied to another folder would load none.
set(QT_CHAINLOAD_TOOLCHAIN_FILE "${LOVE_WINDOWS_QT}/lib/cmake/mingw-w64-x86_64.cmake")
# Projects that try_compile makes read this file again, without the cache.
list(APPEND CMAKE_TRY_COMPILE_PLATFORM_VARIABLES LOVE_WINDOWS_QT)
include("${qt_toolchain}")
