# SPDX-License-Identifier: GPL-2.0-or-later
# What the Windows executable is handed out with, in the build folder: LICENSES/ with the
# program's licence, Qt's and those of the libraries Qt bundles into it (as Qt's
# qt_attribution.json files name them; tools/build-qt-for-windows keeps those of its build), the
# MinGW-w64 runtime's and the built-in faces', and the licence texts their Debian copyright files
# refer to; the source archive, with the tree and the Debian source packages of Qt and the faces;
# SOURCE.txt, which says what the archive holds, how to rebuild the executable and its SHA-256;
# and what a Windows user downloads, a .zip of the executable, LICENSES/ and SOURCE.txt, and an
# installer (.msi) of the same, made with wixl.
include_guard(GLOBAL)

set(licences ${PROJECT_BINARY_DIR}/LICENSES)
file(REMOVE_RECURSE ${licences})
file(MAKE_DIRECTORY ${licences})
configure_file(${PROJECT_SOURCE_DIR}/LICENSE ${licences}/love-calculator-GPL-2.0.txt COPYONLY)
file(COPY ${LOVE_WINDOWS_QT}/licenses/qt6-base/ DESTINATION ${licences}/qt6-base)
file(COPY ${LOVE_WINDOWS_QT}/licenses/attributions/ DESTINATION ${licences}/qt6-base/bundled)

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

# The licence texts that the copyright files refer to by their place on a Debian system
# (/usr/share/common-licenses/NAME), which a Windows user does not have.
file(GLOB_RECURSE notices LIST_DIRECTORIES false ${licences}/*)
set(common_licences)
foreach(notice IN LISTS notices)
    file(READ ${notice} text)
    string(REGEX MATCHALL "/[^ \t\r\n'\"`()<>]*/common-licenses/[A-Za-z0-9.+_-]*[A-Za-z0-9+_-]"
        named "${text}")
    list(APPEND common_licences ${named})
endforeach()
list(REMOVE_DUPLICATES common_licences)
list(SORT common_licences)
foreach(named IN LISTS common_licences)
    if(NOT EXISTS ${named})
        message(FATAL_ERROR "A copyright file refers to ${named}, which this system lacks")
    endif()
    get_filename_component(name ${named} NAME)
    file(REAL_PATH ${named} text)
    configure_file(${text} ${licences}/common-licenses/${name}.txt COPYONLY)
endforeach()

# The Debian source packages the executable is built from: Qt's, which
# tools/build-qt-for-windows keeps with its build, and the built-in faces', fetched once into a
# folder beside that Qt.
#   love_debian_source_files(VARIABLE dsc) sets VARIABLE to the .dsc and the files it names.
function(love_debian_source_files variable dsc)
    get_filename_component(folder ${dsc} DIRECTORY)
    file(STRINGS ${dsc} lines REGEX "^ [0-9a-f]+ [0-9]+ [^ ]+$")
    set(files ${dsc})
    foreach(line IN LISTS lines)
        string(REGEX REPLACE "^ [0-9a-f]+ [0-9]+ " "" name "${line}")
        list(APPEND files ${folder}/${name})
    endforeach()
    list(REMOVE_DUPLICATES files)
    foreach(file IN LISTS files)
        if(NOT EXISTS ${file})
            message(FATAL_ERROR "${dsc} names ${file}, which is missing")
        endif()
    endforeach()
    set(${variable} ${files} PARENT_SCOPE)
endfunction()

file(GLOB qt_dsc ${LOVE_WINDOWS_QT}/source/qt6-base_*.dsc)
if(NOT qt_dsc)
    message(FATAL_ERROR "The Qt for Windows in ${LOVE_WINDOWS_QT} was built without keeping its "
        "source package: tools/build-qt-for-windows builds it again")
endif()
love_debian_source_files(LOVE_WINDOWS_DEBIAN_SOURCES ${qt_dsc})
get_filename_component(cache ${LOVE_WINDOWS_QT} DIRECTORY)
set(LOVE_WINDOWS_FACE_SOURCES_DIR ${cache}/debian-sources CACHE PATH
    "Where the built-in faces' Debian source packages are kept")
set(face_packages)
foreach(i IN LISTS LOVE_BUILT_IN_STAND_INS)
    list(APPEND face_packages ${LOVE_STAND_IN_${i}_PACKAGE})
endforeach()
list(REMOVE_DUPLICATES face_packages)
set(face_sources)
foreach(package IN LISTS face_packages)
    execute_process(COMMAND dpkg-query -W "-f=\${source:Package}=\${source:Version}" ${package}
        OUTPUT_VARIABLE source RESULT_VARIABLE status ERROR_QUIET)
    if(NOT status EQUAL 0 OR NOT source MATCHES "^[^=]+=.+$")
        message(FATAL_ERROR "dpkg knows no source package of ${package}")
    endif()
    list(APPEND face_sources ${source})
endforeach()
list(REMOVE_DUPLICATES face_sources)
list(SORT face_sources)
execute_process(COMMAND ${PROJECT_SOURCE_DIR}/tools/fetch-debian-sources
    ${LOVE_WINDOWS_FACE_SOURCES_DIR} ${face_sources} RESULT_VARIABLE status)
if(NOT status EQUAL 0)
    message(FATAL_ERROR "Could not fetch the built-in faces' source packages: ${face_sources}")
endif()
set(LOVE_WINDOWS_FACE_SOURCES)
foreach(source IN LISTS face_sources)
    string(REGEX REPLACE "=([0-9]+:)?" "_" dsc "${source}")
    love_debian_source_files(files ${LOVE_WINDOWS_FACE_SOURCES_DIR}/${dsc}.dsc)
    list(APPEND LOVE_WINDOWS_DEBIAN_SOURCES ${files})
    string(REPLACE "=" " " source "${source}")
    list(APPEND LOVE_WINDOWS_FACE_SOURCES "${source}")
endforeach()

if(NOT LOVE_SOURCE_DATE_EPOCH)
    message(FATAL_ERROR "What the Windows build hands out is dated with the commit's time: build "
        "from a Git checkout, or with SOURCE_DATE_EPOCH set (SOURCE.txt names it)")
endif()
set(LOVE_WINDOWS_NAME love-calculator-${LOVE_VERSION_TEXT})
set(LOVE_WINDOWS_SOURCE_ARCHIVE ${LOVE_WINDOWS_NAME}-source.tar)
set(LOVE_WINDOWS_ZIP ${LOVE_WINDOWS_NAME}-windows-x86_64.zip)
set(LOVE_WINDOWS_MSI ${LOVE_WINDOWS_NAME}-windows-x86_64.msi)
# For the tests, in a directory of their own.
foreach(download SOURCE_ARCHIVE ZIP MSI)
    set_property(GLOBAL PROPERTY LOVE_WINDOWS_${download}
        ${PROJECT_BINARY_DIR}/${LOVE_WINDOWS_${download}})
endforeach()

# The source archive and SOURCE.txt are written at every build, from the tree as it is then.
add_custom_target(love_windows_source_archive ALL
    COMMAND ${CMAKE_COMMAND} -DSOURCE_DIR=${PROJECT_SOURCE_DIR}
        -DOUTPUT=${PROJECT_BINARY_DIR}/${LOVE_WINDOWS_SOURCE_ARCHIVE}
        -DNAME=${LOVE_WINDOWS_NAME}-source -DEPOCH=${LOVE_SOURCE_DATE_EPOCH}
        "-DDEBIAN_SOURCES=${LOVE_WINDOWS_DEBIAN_SOURCES}"
        -P ${CMAKE_CURRENT_LIST_DIR}/windows-source-archive.cmake
    BYPRODUCTS ${PROJECT_BINARY_DIR}/${LOVE_WINDOWS_SOURCE_ARCHIVE}
    COMMENT "Archiving the sources of love-calculator.exe in ${LOVE_WINDOWS_SOURCE_ARCHIVE}"
    VERBATIM)

file(STRINGS ${LOVE_WINDOWS_QT}/love-calculator-stamp.txt qt_stamp)
list(GET qt_stamp 0 qt_source)
list(GET qt_stamp 1 qt_compiler)
cmake_host_system_information(RESULT debian_release QUERY DISTRIB_PRETTY_NAME)
add_custom_target(love_windows_source_note ALL
    COMMAND ${CMAKE_COMMAND} -DSOURCE_DIR=${PROJECT_SOURCE_DIR}
        -DOUTPUT=${PROJECT_BINARY_DIR}/SOURCE.txt -DEXECUTABLE=$<TARGET_FILE:love-calculator>
        -DARCHIVE=${LOVE_WINDOWS_SOURCE_ARCHIVE} -DNAME=${LOVE_WINDOWS_NAME}-source
        "-DQT_SOURCE=${qt_source}" "-DCOMPILER=${qt_compiler}" "-DRELEASE=${debian_release}"
        -DEPOCH=${LOVE_SOURCE_DATE_EPOCH}
        "-DFACES=${LOVE_WINDOWS_FACE_SOURCES}" "-DRUNTIME=${LOVE_WINDOWS_RUNTIME_PACKAGES}"
        -P ${CMAKE_CURRENT_LIST_DIR}/windows-source-note.cmake
    BYPRODUCTS ${PROJECT_BINARY_DIR}/SOURCE.txt
    COMMENT "Naming the sources of love-calculator.exe in SOURCE.txt" VERBATIM)
add_dependencies(love_windows_source_note love-calculator)

# What is handed out, in each download: the executable, LICENSES/ and SOURCE.txt.
file(GLOB_RECURSE licence_files LIST_DIRECTORIES false RELATIVE ${PROJECT_BINARY_DIR}
    ${licences}/*)
list(SORT licence_files)
set(handed_out love-calculator.exe SOURCE.txt ${licence_files})
set(zipped ${handed_out})
list(TRANSFORM zipped PREPEND ${LOVE_WINDOWS_NAME}/)
set(licence_paths ${licence_files})
list(TRANSFORM licence_paths PREPEND ${PROJECT_BINARY_DIR}/)

# The .zip holds them in a folder of the program's name, dated as the commit, in UTC: a zip
# entry's time is written in local time.
set(ENV{SOURCE_DATE_EPOCH} ${LOVE_SOURCE_DATE_EPOCH})
string(TIMESTAMP zip_time "%Y-%m-%d %H:%M:%S UTC" UTC)
set(stage ${PROJECT_BINARY_DIR}/zip/${LOVE_WINDOWS_NAME})
add_custom_command(OUTPUT ${PROJECT_BINARY_DIR}/${LOVE_WINDOWS_ZIP}
    COMMAND ${CMAKE_COMMAND} -E rm -rf ${PROJECT_BINARY_DIR}/zip
    COMMAND ${CMAKE_COMMAND} -E make_directory ${stage}
    COMMAND ${CMAKE_COMMAND} -E copy_directory ${licences} ${stage}/LICENSES
    COMMAND ${CMAKE_COMMAND} -E copy $<TARGET_FILE:love-calculator> ${PROJECT_BINARY_DIR}/SOURCE.txt
        ${stage}
    COMMAND ${CMAKE_COMMAND} -E chdir ${PROJECT_BINARY_DIR}/zip
        ${CMAKE_COMMAND} -E env TZ=UTC
        ${CMAKE_COMMAND} -E tar cf ${PROJECT_BINARY_DIR}/${LOVE_WINDOWS_ZIP} --format=zip
        "--mtime=${zip_time}"
        ${zipped}
    DEPENDS love-calculator ${PROJECT_BINARY_DIR}/SOURCE.txt ${licence_paths}
    COMMENT "Putting love-calculator.exe, LICENSES/ and SOURCE.txt into ${LOVE_WINDOWS_ZIP}"
    VERBATIM)
add_custom_target(love_windows_zip ALL DEPENDS ${PROJECT_BINARY_DIR}/${LOVE_WINDOWS_ZIP})
add_dependencies(love_windows_zip love_windows_source_note)

include(${CMAKE_CURRENT_LIST_DIR}/windows-installer.cmake)
