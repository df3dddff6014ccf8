# SPDX-License-Identifier: GPL-2.0-or-later
# The stand-in faces of window/stand_in_faces.tsv, each found on this machine through fontconfig
# by family and style, with its licence. For the rest of the build it sets
#
#   LOVE_STAND_INS             one index a face: 0 1 2 ...
#   LOVE_STAND_IN_<i>_FACE     the described face, and _WEIGHT, _FAMILY, _STYLE, _FILE, _PACKAGE
#   LOVE_STAND_IN_<i>_PATH     its file here, and _LICENCE its licence: empty where not found
#   LOVE_STAND_IN_PACKAGES     the packages that hold them, each once
#   LOVE_STAND_INS_FOUND       whether every face was found with its licence
#   LOVE_STAND_IN_KEYS         the faces as packages of the feature summary (cmake/features.cmake)
#   LOVE_BUILT_IN_STAND_INS    the faces whose copies are built into the program
#   LOVE_BUILT_IN_LICENCES     of those, the first of each package, whose licence is carried
#
# and the target love_stand_in_faces, whose generated stand_in_faces.inc lists them for C++;
# it also generates ${PROJECT_BINARY_DIR}/hidden-stand-ins.conf, the system's fontconfig
# configuration without any face of the stand-ins' families, as a desktop that lacks them has
# it (for the tests and tools/bench-startup). love_find_face() finds other faces the same way.
include_guard(GLOBAL)

# A desktop that has a stand-in uses its own copy; the program carries one, with its licence, for
# desktops that lack it. Distributions that share fonts between programs turn this off and depend
# on the font packages instead.
option(LOVE_BUILT_IN_FONTS "Build copies of the stand-in faces into the program" ON)

# fc-list and fc-match, through which the build finds the faces it needs.
love_find_packages(build WINDOW)

# The face fontconfig gives for Qt's default font, which draws every caption that names no face:
# with none at all, the window draws empty boxes. Asked anew at each configure.
set(window_face)
if(LOVE_TOOL_fc_match)
    execute_process(COMMAND ${LOVE_TOOL_fc_match} --format "%{file}" "Sans Serif"
        OUTPUT_VARIABLE window_face ERROR_QUIET)
endif()
if(NOT EXISTS "${window_face}")
    set(window_face)
endif()
love_package_of(package face:DejaVuSans.ttf)
love_report_package(SansSerif "${window_face}" WINDOW "no face at all for Qt's default \
font (Sans Serif): the program would draw every caption as empty boxes (Debian package \
${package} gives one)")

#   love_find_face(VARIABLE family style [file name])
#
# Sets the cache entry VARIABLE to the file of the face fontconfig lists under that family and
# style (its first, as Qt shows it), preferring one of that file name. Only a face found is
# cached: one that is missing is looked for again at the next configure.
function(love_find_face variable family style)
    if(DEFINED CACHE{${variable}} AND EXISTS "${${variable}}")
        return()
    endif()
    unset(${variable} CACHE)
    if(NOT LOVE_TOOL_fc_list)
        return()
    endif()
    # Characters that fontconfig's pattern syntax gives a meaning are escaped.
    string(REGEX REPLACE "([-:,\\\\])" "\\\\\\1" pattern_family "${family}")
    execute_process(
        COMMAND ${LOVE_TOOL_fc_list} "${pattern_family}:style=${style}"
            --format "%{family[0]}|%{style[0]}|%{file}\\n"
        OUTPUT_VARIABLE listing ERROR_QUIET RESULT_VARIABLE status)
    if(NOT status EQUAL 0)
        return()
    endif()
    string(REPLACE ";" "\\;" listing "${listing}")
    string(REPLACE "\n" ";" listing "${listing}")
    list(SORT listing)
    set(found)
    foreach(line IN LISTS listing)
        if(NOT line MATCHES "^([^|]*)\\|([^|]*)\\|(.+)$")
            continue()
        endif()
        set(file "${CMAKE_MATCH_3}")
        string(TOLOWER "${CMAKE_MATCH_1}|${CMAKE_MATCH_2}" listed)
        string(TOLOWER "${family}|${style}" wanted)
        if(NOT listed STREQUAL wanted OR NOT EXISTS "${file}")
            continue()
        endif()
        get_filename_component(name "${file}" NAME)
        if(NOT found OR (ARGC GREATER 3 AND name STREQUAL ARGV3))
            set(found "${file}")
        endif()
    endforeach()
    if(found)
        set(${variable} "${found}" CACHE FILEPATH "The file of ${family} ${style}")
    endif()
endfunction()

# The licence of a face: a licence file beside it, else the one its package installs where
# distributions put them (Debian's copyright file, or the folder of licences of others).
function(love_find_face_licence variable face_file package)
    if(DEFINED CACHE{${variable}} AND EXISTS "${${variable}}")
        return()
    endif()
    unset(${variable} CACHE)
    get_filename_component(folder "${face_file}" DIRECTORY)
    file(GLOB candidates LIST_DIRECTORIES false
        "${folder}/LICEN[CS]E*" "${folder}/OFL*" "${folder}/COPYING*" "${folder}/*[Ll]icen[cs]e*")
    foreach(prefix IN LISTS CMAKE_SYSTEM_PREFIX_PATH)
        if(EXISTS "${prefix}/share/doc/${package}/copyright")
            list(APPEND candidates "${prefix}/share/doc/${package}/copyright")
        endif()
        file(GLOB licences LIST_DIRECTORIES false "${prefix}/share/licenses/${package}/*")
        list(SORT licences)
        list(APPEND candidates ${licences})
    endforeach()
    if(candidates)
        list(GET candidates 0 licence)
        set(${variable} "${licence}" CACHE FILEPATH "The licence of ${face_file}")
    endif()
endfunction()

set(LOVE_STAND_IN_DECLARATION ${PROJECT_SOURCE_DIR}/window/stand_in_faces.tsv)
set_property(DIRECTORY ${PROJECT_SOURCE_DIR} APPEND PROPERTY
    CMAKE_CONFIGURE_DEPENDS ${LOVE_STAND_IN_DECLARATION})
file(STRINGS ${LOVE_STAND_IN_DECLARATION} rows ENCODING UTF-8)
set(LOVE_STAND_INS)
set(LOVE_BUILT_IN_STAND_INS)
set(LOVE_BUILT_IN_LICENCES)
set(licensed_packages)
set(LOVE_STAND_IN_PACKAGES)
set(LOVE_STAND_INS_FOUND ON)
set(hidden_families)
set(LOVE_STAND_IN_ROWS)
set(LOVE_STAND_IN_KEYS)
set(index 0)
foreach(row IN LISTS rows)
    if(row MATCHES "^#" OR row STREQUAL "")
        continue()
    endif()
    string(REPLACE "\t" ";" fields "${row}")
    list(LENGTH fields count)
    if(NOT count EQUAL 6)
        message(FATAL_ERROR "${LOVE_STAND_IN_DECLARATION}: not six tab-separated fields: ${row}")
    endif()
    set(at LOVE_STAND_IN_${index})
    list(GET fields 0 ${at}_FACE)
    list(GET fields 1 ${at}_WEIGHT)
    list(GET fields 2 ${at}_FAMILY)
    list(GET fields 3 ${at}_STYLE)
    list(GET fields 4 ${at}_FILE)
    list(GET fields 5 ${at}_PACKAGE)
    if(NOT ${at}_WEIGHT MATCHES "^(400|700)$")
        message(FATAL_ERROR "${LOVE_STAND_IN_DECLARATION}: weight is 400 or 700: ${row}")
    endif()
    list(APPEND LOVE_STAND_INS ${index})
    list(APPEND LOVE_STAND_IN_PACKAGES ${${at}_PACKAGE})
    list(APPEND hidden_families "${${at}_FAMILY}")
    string(APPEND LOVE_STAND_IN_ROWS "LOVE_STAND_IN(\"${${at}_FACE}\", ${${at}_WEIGHT}, "
        "\"${${at}_FAMILY}\", \"${${at}_STYLE}\", \"${${at}_FILE}\")\n")

    string(MAKE_C_IDENTIFIER "${${at}_FILE}" key)
    love_find_face(LOVE_STAND_IN_FACE_${key} "${${at}_FAMILY}" "${${at}_STYLE}" "${${at}_FILE}")
    set(${at}_PATH "${LOVE_STAND_IN_FACE_${key}}")
    set(${at}_LICENCE)
    if(${at}_PATH)
        love_find_face_licence(LOVE_STAND_IN_LICENCE_${key} "${${at}_PATH}" "${${at}_PACKAGE}")
        set(${at}_LICENCE "${LOVE_STAND_IN_LICENCE_${key}}")
    endif()
    # Each face is a package of the summary, named by its file, and its built-in copy a part.
    get_filename_component(face_key "${${at}_FILE}" NAME_WE)
    list(APPEND LOVE_STAND_IN_KEYS ${face_key})
    if(${at}_WEIGHT EQUAL 700)
        set(described "${${at}_FACE} bold")
    else()
        set(described "${${at}_FACE}")
    endif()
    set(face "${${at}_FAMILY} ${${at}_STYLE}")
    love_report_package(${face_key} "${${at}_LICENCE}" WINDOW
        "the face ${face} with its licence, Debian package ${${at}_PACKAGE}")
    string(MAKE_C_IDENTIFIER "built_in_${face_key}" feature)
    love_add_feature(${feature} "a copy of ${face} built in, drawn for ${described} where the \
desktop lacks it" NEEDS ${face_key} IF LOVE_BUILT_IN_FONTS)
    if(NOT ${face_key}_FOUND)
        set(LOVE_STAND_INS_FOUND OFF)
    elseif(LOVE_BUILT_IN_FONTS)
        list(APPEND LOVE_BUILT_IN_STAND_INS ${index})
        if(NOT ${at}_PACKAGE IN_LIST licensed_packages)
            list(APPEND licensed_packages ${${at}_PACKAGE})
            list(APPEND LOVE_BUILT_IN_LICENCES ${index})
        endif()
    endif()
    math(EXPR index "${index} + 1")
endforeach()
list(REMOVE_DUPLICATES LOVE_STAND_IN_PACKAGES)
list(REMOVE_DUPLICATES hidden_families)

configure_file(${PROJECT_SOURCE_DIR}/window/stand_in_faces.inc.in
    ${PROJECT_BINARY_DIR}/generated/stand_in_faces.inc @ONLY)
add_library(love_stand_in_faces INTERFACE)
target_include_directories(love_stand_in_faces INTERFACE ${PROJECT_BINARY_DIR}/generated)

# Rejected by family, so every face of those families goes, in whatever folder it is.
set(LOVE_HIDDEN_FAMILIES)
foreach(family IN LISTS hidden_families)
    string(APPEND LOVE_HIDDEN_FAMILIES
        "    <pattern><patelt name=\"family\"><string>${family}</string></patelt></pattern>\n")
endforeach()
configure_file(${CMAKE_CURRENT_LIST_DIR}/hidden-stand-ins.conf.in
    ${PROJECT_BINARY_DIR}/hidden-stand-ins.conf @ONLY)
