# SPDX-License-Identifier: GPL-2.0-or-later
# What the Windows executable is handed out with, beside it in the build folder: LICENSES/ with
# the program's licence, Qt's and those of the libraries Qt bundles into it (as Qt's
# qt_attribution.json files name them; tools/build-qt-for-windows keeps those of its build), the
# MinGW-w64 runtime's and the built-in faces'; and SOURCE.txt, which names the sources it was
# built from, as the GPL asks that they be offered with the binary.
include_guard(GLOBAL)

set(licences ${PROJECT_BINARY_DIR}/LICENSES)
file(REMOVE_RECURSE ${licences})
file(MAKE_DIRECTORY ${licences})
configure_file(${PROJECT_SOURCE_DIR}/LICENSE ${licences}/love-calculator-GPL-2.0.txt COPYONLY)
file(COPY ${LOVE_WINDOWS_QT}/licenses/qt6-base/ DESTINATION ${licences}/qt6-base)
file(COPY ${LOVE_WINDOWS_QT}/licenses/attributions/src/
    DESTINATION ${licences}/qt6-base/bundled)

# The runtime MinGW-w64 links in statically: each library's Debian package, and its copyright
# file, as dpkg knows them.
set(runtime_packages)
foreach(library libstdc++.a libgcc.a libgcc_eh.a libwinpthread.a libmingwex.a crt2.o)
    execute_process(COMMAND ${CMAKE_CXX_COMPILER} -print-file-name=${library}
        OUTPUT_VARIABLE file OUTPUT_STRIP_TRAILING_WHITESPACE)
    file(REAL_PATH "${file}" file)
    execute_process(COMMAND dpkg-query -S "${file}" OUTPUT_VARIABLE owner ERROR_QUIET
        RESULT_VARIABLE status)
    if(NOT status EQUAL 0)
        message(FATAL_ERROR "No Debian package holds ${file}, the MinGW-w64 runtime's ${library}")
    endif()
    string(REGEX REPLACE ":.*" "" owner "${owner}")
    string(REGEX REPLACE ",.*" "" owner "${owner}")
    list(APPEND runtime_packages ${owner})
endforeach()
list(REMOVE_DUPLICATES runtime_packages)
set(LOVE_WINDOWS_RUNTIME_PACKAGES)
foreach(package IN LISTS runtime_packages)
    execute_process(COMMAND dpkg-query -W -f=\${Version} ${package}
        OUTPUT_VARIABLE version ERROR_QUIET)
    # The package's documentation folder, which may be a link to another package's.
    execute_process(COMMAND dpkg-query -L ${package} OUTPUT_VARIABLE files)
    string(REPLACE "\n" ";" files "${files}")
    set(copyright)
    foreach(file IN LISTS files)
        get_filename_component(name "${file}" NAME)
        if(name STREQUAL package AND EXISTS "${file}/copyright")
            set(copyright "${file}/copyright")
        endif()
    endforeach()
    if(NOT copyright)
        message(FATAL_ERROR "Debian package ${package} has no copyright file")
    endif()
    configure_file(${copyright} ${licences}/mingw-w64-runtime/${package}-copyright.txt COPYONLY)
    list(APPEND LOVE_WINDOWS_RUNTIME_PACKAGES "${package} ${version}")
endforeach()

foreach(i IN LISTS LOVE_BUILT_IN_LICENCES)
    configure_file(${LOVE_STAND_IN_${i}_LICENCE}
        ${licences}/fonts/${LOVE_STAND_IN_${i}_PACKAGE}-copyright.txt COPYONLY)
endforeach()

# SOURCE.txt names the tree's commit at build time, so it is written at every build.
file(STRINGS ${LOVE_WINDOWS_QT}/love-calculator-stamp.txt qt_source LIMIT_COUNT 1)
add_custom_target(love_windows_source_note ALL
    COMMAND ${CMAKE_COMMAND} -DSOURCE_DIR=${PROJECT_SOURCE_DIR}
        -DOUTPUT=${PROJECT_BINARY_DIR}/SOURCE.txt "-DQT_SOURCE=${qt_source}"
        "-DRUNTIME=${LOVE_WINDOWS_RUNTIME_PACKAGES}"
        -P ${CMAKE_CURRENT_LIST_DIR}/windows-source-note.cmake
    BYPRODUCTS ${PROJECT_BINARY_DIR}/SOURCE.txt
    COMMENT "Naming the sources of love-calculator.exe in SOURCE.txt" VERBATIM)
