# SPDX-License-Identifier: GPL-2.0-or-later
# What `cmake --install` puts where: the executable, and on Linux desktops its entry, AppStream
# data, icons, manual page and documents; and the script that undoes it.
include_guard(GLOBAL)
include(GNUInstallDirs)
include(${CMAKE_CURRENT_LIST_DIR}/identity.cmake)

# The folders an install makes are 0755 whatever the umask of whoever installs, as the files'
# modes are: under umask 002 they would be group-writable, in the system's tree and in the
# Debian package that CPack makes from these same rules.
set(CMAKE_INSTALL_DEFAULT_DIRECTORY_PERMISSIONS
    OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)

# Before anything is copied, the build folder's record of what the install puts where
# (cmake/install-record.cmake), from the list of installed files this file writes at its end:
# an install that cannot write it copies nothing. CMake's own install_manifest.txt cannot serve,
# as it is a CMake list, split at every ';' of the prefix.
set(love_installed_list ${PROJECT_BINARY_DIR}/CMakeFiles/love-installed-files.txt)
install(CODE "set(LOVE_BUILD_DIR [==[${PROJECT_BINARY_DIR}]==])
set(LOVE_INSTALLED_LIST [==[${love_installed_list}]==])")
install(SCRIPT ${CMAKE_CURRENT_LIST_DIR}/install-record.cmake)

# Each installed file as "folder/name", the folder as install() is given it.
set(love_installed "${CMAKE_INSTALL_BINDIR}/$<TARGET_FILE_NAME:love-calculator>\n")
function(love_install_files destination)
    install(FILES ${ARGN} DESTINATION ${destination})
    foreach(file IN LISTS ARGN)
        get_filename_component(name "${file}" NAME)
        string(APPEND love_installed "${destination}/${name}\n")
    endforeach()
    set(love_installed "${love_installed}" PARENT_SCOPE)
endfunction()

install(TARGETS love-calculator RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})

# Undoing an install: `cmake -P BUILD_DIR/uninstall.cmake` removes the files of its record and
# the folders the install made.
configure_file(${CMAKE_CURRENT_LIST_DIR}/uninstall.cmake.in
    ${PROJECT_BINARY_DIR}/uninstall.cmake @ONLY)

if(UNIX AND NOT APPLE)
    set(resources ${PROJECT_SOURCE_DIR}/resources)
    set(generated ${PROJECT_BINARY_DIR}/resources)

    configure_file(${resources}/${LOVE_APP_ID}.metainfo.xml.in
        ${generated}/${LOVE_APP_ID}.metainfo.xml @ONLY)
    love_install_files(${CMAKE_INSTALL_DATADIR}/applications
        ${resources}/${LOVE_APP_ID}.desktop)
    love_install_files(${CMAKE_INSTALL_DATADIR}/metainfo
        ${generated}/${LOVE_APP_ID}.metainfo.xml)
    foreach(size 16 32 128 256)
        love_install_files(${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size}/apps
            ${resources}/icons/${size}x${size}/apps/${LOVE_APP_ID}.png)
    endforeach()

    # The licences of the fonts built into the program, the same files the window library
    # builds in beside them (cmake/stand_in_faces.cmake).
    set(LOVE_FONT_LICENCES)
    if(LOVE_BUILT_IN_STAND_INS)
        string(JOIN "\n" LOVE_FONT_LICENCES
            ""
            "Fonts built into the program"
            "============================"
            ""
            "The executable carries these fonts, to stand in for named faces a desktop may"
            "lack. Their copyright and licences follow as the packages they come from give"
            "them."
            "")
        foreach(i IN LISTS LOVE_BUILT_IN_LICENCES)
            file(READ "${LOVE_STAND_IN_${i}_LICENCE}" text)
            string(APPEND LOVE_FONT_LICENCES "\n-------- ${LOVE_STAND_IN_${i}_FAMILY}: Debian package "
                "${LOVE_STAND_IN_${i}_PACKAGE} --------\n\n${text}")
        endforeach()
    endif()
    configure_file(${resources}/debian/copyright.in ${generated}/copyright @ONLY)
    configure_file(${resources}/love-calculator.6.in ${generated}/love-calculator.6 @ONLY)
    configure_file(${resources}/debian/changelog.in ${generated}/changelog @ONLY)

    find_program(LOVE_GZIP gzip REQUIRED)
    set(compressed)
    foreach(file IN ITEMS ${generated}/love-calculator.6 ${generated}/changelog)
        get_filename_component(name "${file}" NAME)
        add_custom_command(OUTPUT ${generated}/${name}.gz
            COMMAND ${CMAKE_COMMAND} -DGZIP=${LOVE_GZIP} -DINPUT=${file}
                -DOUTPUT=${generated}/${name}.gz -P ${CMAKE_CURRENT_LIST_DIR}/gzip.cmake
            DEPENDS ${file} ${CMAKE_CURRENT_LIST_DIR}/gzip.cmake VERBATIM)
        list(APPEND compressed ${generated}/${name}.gz)
    endforeach()
    add_custom_target(love_compressed_docs ALL DEPENDS ${compressed})

    love_install_files(${CMAKE_INSTALL_MANDIR}/man6 ${generated}/love-calculator.6.gz)
    love_install_files(${CMAKE_INSTALL_DOCDIR} ${generated}/copyright ${generated}/changelog.gz)
endif()

file(GENERATE OUTPUT ${love_installed_list} CONTENT "${love_installed}")
