# SPDX-License-Identifier: GPL-2.0-or-later
# Run by `cmake --install` before it copies anything (cmake/install.cmake): writes the build
# folder's record of what this install puts where, so that uninstall.cmake can undo it. An
# install that cannot write its record stops here, having copied nothing.
#
# Two records, one path a line, without DESTDIR as the install names them: the files, and the
# folders the install is about to make (those that do not exist yet). A record that is there
# already, from an earlier install not yet undone, keeps its lines: uninstalling undoes both.
# Paths are handled as strings, never as CMake lists or patterns, so a prefix may hold spaces,
# ';', '[', ']', '*' or any letter.
#
# Set by the install rule that includes this: LOVE_BUILD_DIR, and LOVE_INSTALLED_LIST, the file
# of the installed files as "folder/name" lines, each folder relative to the prefix.
cmake_minimum_required(VERSION 3.25)

# CPack installs into a staging folder of its own to make a package from: nobody undoes that
# with the build's uninstall script, and a record of it would name the package's files.
string(FIND "$ENV{DESTDIR}" "/_CPack_Packages/" love_packaging)
if(NOT love_packaging EQUAL -1)
    return()
endif()

set(love_suffix "")
if(CMAKE_INSTALL_COMPONENT)
    set(love_suffix "_${CMAKE_INSTALL_COMPONENT}")
endif()
set(love_files_record "${LOVE_BUILD_DIR}/installed_files${love_suffix}.txt")
set(love_folders_record "${LOVE_BUILD_DIR}/installed_folders${love_suffix}.txt")

# Calls MACRO with each line of TEXT in love_line, ';' and all.
macro(love_for_each_line text macro_name)
    set(love_rest "${text}")
    while(NOT love_rest STREQUAL "")
        string(FIND "${love_rest}" "\n" love_end)
        if(love_end EQUAL -1)
            set(love_line "${love_rest}")
            set(love_rest "")
        else()
            string(SUBSTRING "${love_rest}" 0 ${love_end} love_line)
            math(EXPR love_end "${love_end} + 1")
            string(SUBSTRING "${love_rest}" ${love_end} -1 love_rest)
        endif()
        if(NOT love_line STREQUAL "")
            cmake_language(CALL ${macro_name})
        endif()
    endwhile()
endmacro()

# Appends love_line to the text in variable love_into unless it holds that line already.
macro(love_add_line)
    string(FIND "\n${${love_into}}" "\n${love_line}\n" love_found)
    if(love_found EQUAL -1)
        string(APPEND ${love_into} "${love_line}\n")
    endif()
endmacro()

function(love_read_record record result)
    set(text "")
    if(EXISTS "${record}" AND NOT IS_DIRECTORY "${record}")
        file(READ "${record}" text)
    endif()
    set(${result} "${text}" PARENT_SCOPE)
endfunction()

love_read_record("${love_files_record}" love_files)
love_read_record("${love_folders_record}" love_folders)
if(NOT love_files STREQUAL "" AND NOT love_files MATCHES "\n$")
    string(APPEND love_files "\n")
endif()
if(NOT love_folders STREQUAL "" AND NOT love_folders MATCHES "\n$")
    string(APPEND love_folders "\n")
endif()

set(love_prefix "${CMAKE_INSTALL_PREFIX}")
file(READ "${LOVE_INSTALLED_LIST}" love_relative)

macro(love_record_file)
    if(IS_ABSOLUTE "${love_line}")
        set(love_path "${love_line}")
    else()
        set(love_path "${love_prefix}/${love_line}")
    endif()
    set(love_into love_files)
    set(love_file_line "${love_line}")
    set(love_line "${love_path}")
    love_add_line()
    # The folders above it that are not there yet, up to the first that is.
    cmake_path(GET love_path PARENT_PATH love_folder)
    while(NOT IS_DIRECTORY "$ENV{DESTDIR}${love_folder}")
        set(love_into love_folders)
        set(love_line "${love_folder}")
        love_add_line()
        cmake_path(GET love_folder PARENT_PATH love_above)
        if(love_above STREQUAL love_folder)
            break()
        endif()
        set(love_folder "${love_above}")
    endwhile()
endmacro()
love_for_each_line("${love_relative}" love_record_file)

foreach(love_record IN ITEMS files folders)
    execute_process(COMMAND "${CMAKE_COMMAND}" -E touch "${love_${love_record}_record}"
        RESULT_VARIABLE love_status ERROR_VARIABLE love_error)
    if(NOT love_status EQUAL 0 OR IS_DIRECTORY "${love_${love_record}_record}")
        message(FATAL_ERROR "Cannot write ${love_${love_record}_record}, the record of what "
            "this install puts where that uninstalling reads, so nothing was installed. "
            "${love_error}After an install with sudo the record is root's: undo that one "
            "first (sudo cmake -P ${LOVE_BUILD_DIR}/uninstall.cmake), or install from another "
            "build folder.")
    endif()
endforeach()
file(WRITE "${love_files_record}" "${love_files}")
file(WRITE "${love_folders_record}" "${love_folders}")
