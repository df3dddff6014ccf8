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

install(TARGETS love-calculator RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})

# Undoing an install: `cmake -P BUILD_DIR/uninstall.cmake` removes the files of its manifest and
# the folders they leave empty.
configure_file(${CMAKE_CURRENT_LIST_DIR}/uninstall.cmake.in
    ${PROJECT_BINARY_DIR}/CMakeFiles/uninstall.cmake.in @ONLY)
file(GENERATE OUTPUT ${PROJECT_BINARY_DIR}/uninstall.cmake
    INPUT ${PROJECT_BINARY_DIR}/CMakeFiles/uninstall.cmake.in)

if(UNIX AND NOT APPLE)
    set(resources ${PROJECT_SOURCE_DIR}/resources)
    set(generated ${PROJECT_BINARY_DIR}/resources)

    configure_file(${resources}/${LOVE_APP_ID}.metainfo.xml.in
        ${generated}/${LOVE_APP_ID}.metainfo.xml @ONLY)
    install(FILES ${resources}/${LOVE_APP_ID}.desktop
        DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
    install(FILES ${generated}/${LOVE_APP_ID}.metainfo.xml
        DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)
    foreach(size 16 32 128 256)
        install(FILES ${resources}/icons/${size}x${size}/apps/${LOVE_APP_ID}.png
            DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size}/apps)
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

    find_program(LOVE_GZIP gzip REQUIRED)
    set(compressed)
    foreach(file IN ITEMS ${generated}/love-calculator.6 ${resources}/debian/changelog)
        get_filename_component(name "${file}" NAME)
        add_custom_command(OUTPUT ${generated}/${name}.gz
            COMMAND ${CMAKE_COMMAND} -DGZIP=${LOVE_GZIP} -DINPUT=${file}
                -DOUTPUT=${generated}/${name}.gz -P ${CMAKE_CURRENT_LIST_DIR}/gzip.cmake
            DEPENDS ${file} ${CMAKE_CURRENT_LIST_DIR}/gzip.cmake VERBATIM)
        list(APPEND compressed ${generated}/${name}.gz)
    endforeach()
    add_custom_target(love_compressed_docs ALL DEPENDS ${compressed})

    install(FILES ${generated}/love-calculator.6.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man6)
    install(FILES ${generated}/copyright ${generated}/changelog.gz
        DESTINATION ${CMAKE_INSTALL_DOCDIR})
endif()
