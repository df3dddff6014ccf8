# SPDX-License-Identifier: GPL-2.0-or-later
# The optional parts of the build and what they need, reported through CMake's FeatureSummary:
# configure ends with the summary, which lists every part, on or off, and every package looked
# for that is missing. A part whose packages are missing is left out; with
# LOVE_REQUIRE_ALL_PACKAGES on, as in tools/build-and-test, a missing package is an error instead.
#
# Packages have a type, from the least important to the most: a package two parts need has the
# more important one's. The window's own (fontconfig and the faces: WINDOW), the tests', and
# those only the benchmarks need are each a type of their own (CMake's RECOMMENDED keeps its
# meaning, for other projects' CMake files), listed apart, so that tools/build-and-run names what
# the program and its tests lack and tools/bench-startup what the benchmarks lack.
include_guard(GLOBAL)
include(FeatureSummary)

set_property(GLOBAL PROPERTY FeatureSummary_PKG_TYPES
    RUNTIME OPTIONAL RECOMMENDED BENCHMARKS TESTS WINDOW REQUIRED)
set_property(GLOBAL PROPERTY FeatureSummary_BENCHMARKS_DESCRIPTION
    "packages only the benchmarks need")
set_property(GLOBAL PROPERTY FeatureSummary_TESTS_DESCRIPTION "packages the tests need")
set_property(GLOBAL PROPERTY FeatureSummary_WINDOW_DESCRIPTION
    "packages the program's window needs")
if(LOVE_REQUIRE_ALL_PACKAGES)
    set_property(GLOBAL PROPERTY FeatureSummary_REQUIRED_PKG_TYPES
        REQUIRED WINDOW TESTS BENCHMARKS)
endif()

#   love_report_package(NAME FOUND TYPE "description")
#
# Reports a package that no find_package() looks for (a program, a Python module, a face), as
# find_package() reports one after its Find module: the summary lists it, and a missing one of a
# required type stops configure.
function(love_report_package name found type description)
    if(found)
        set_property(GLOBAL APPEND PROPERTY PACKAGES_FOUND ${name})
    else()
        set_property(GLOBAL APPEND PROPERTY PACKAGES_NOT_FOUND ${name})
    endif()
    set(${name}_FOUND ${found} PARENT_SCOPE)
    set_package_properties(${name} PROPERTIES TYPE ${type} DESCRIPTION "${description}")
endfunction()

# The Debian packages the project uses, with what configure looks for in each and what needs it.
set(LOVE_PACKAGE_TABLE ${PROJECT_SOURCE_DIR}/tools/debian-packages.tsv)
set_property(DIRECTORY ${PROJECT_SOURCE_DIR} APPEND PROPERTY
    CMAKE_CONFIGURE_DEPENDS ${LOVE_PACKAGE_TABLE})
set(love_package_uses build run tests package bench windows)

# Whether the interpreter can import every module of love_python_modules (find_program's
# validator, called in the scope of love_find_packages).
function(love_python_has_modules result interpreter)
    foreach(module IN LISTS love_python_modules)
        execute_process(COMMAND ${interpreter} -c "import ${module}"
            RESULT_VARIABLE status OUTPUT_QUIET ERROR_QUIET)
        if(NOT status EQUAL 0)
            set(${result} FALSE PARENT_SCOPE)
            return()
        endif()
    endforeach()
endfunction()

#   love_find_packages(USE TYPE [KINDS kind...])
#
# Looks for what configure needs of each package that tools/debian-packages.tsv lists for USE, of
# the kinds named (program and python unless told): its programs, on PATH and in /usr/libexec,
# each as LOVE_TOOL_<program>; its Python modules; its pkg-config modules, all of a package as
# the imported target PkgConfig::love_<package> (a C identifier), once find_package(PkgConfig)
# has found pkg-config. Reports each package looked in, by the first of its names, as a package
# of TYPE, and sets <package>_FOUND. find_program() keeps only what it found: a program missing
# now is looked for again at the next configure.
#
# The Python modules are imported by the scripts' interpreter, LOVE_TOOL_python3: the first
# python3 that can import every module of USE, the system's own tried before any other on PATH
# (on Debian, the one its python3-* packages are built for; a python3 of a virtual environment or
# a version manager usually lacks them). Kept in the cache only once one has them all; until then
# the first python3 found serves the scripts that need only the standard library, and the search
# is made anew at the next configure.
function(love_find_packages use type)
    cmake_parse_arguments(PARSE_ARGV 2 arg "" "" "KINDS")
    if(NOT arg_KINDS)
        set(arg_KINDS program python)
    endif()
    if(NOT use IN_LIST love_package_uses)
        message(FATAL_ERROR "love_find_packages: no use '${use}' (${love_package_uses})")
    endif()
    file(STRINGS ${LOVE_PACKAGE_TABLE} rows ENCODING UTF-8)
    set(names)
    set(love_python_modules)
    foreach(row IN LISTS rows)
        if(row MATCHES "^#" OR row STREQUAL "")
            continue()
        endif()
        if(NOT row MATCHES "^([^\t]+)\t([^\t]+)\t([^\t]+)$")
            message(FATAL_ERROR "${LOVE_PACKAGE_TABLE}: not three tab-separated fields: ${row}")
        endif()
        string(REPLACE "|" ";" alternatives "${CMAKE_MATCH_1}")
        list(TRANSFORM alternatives STRIP)
        separate_arguments(provides UNIX_COMMAND "${CMAKE_MATCH_2}")
        separate_arguments(uses UNIX_COMMAND "${CMAKE_MATCH_3}")
        foreach(row_use IN LISTS uses)
            if(NOT row_use IN_LIST love_package_uses)
                message(FATAL_ERROR "${LOVE_PACKAGE_TABLE}: no use '${row_use}': ${row}")
            endif()
        endforeach()
        if(NOT use IN_LIST uses OR provides STREQUAL "-")
            continue()
        endif()
        list(GET alternatives 0 name)
        set(programs_${name})
        set(modules_${name})
        set(pkg_config_${name})
        foreach(item IN LISTS provides)
            if(item MATCHES "^python:(.+)$")
                if(python IN_LIST arg_KINDS)
                    list(APPEND modules_${name} ${CMAKE_MATCH_1})
                    list(APPEND love_python_modules ${CMAKE_MATCH_1})
                endif()
            elseif(item MATCHES "^pkg-config:(.+)$")
                if(pkg-config IN_LIST arg_KINDS)
                    list(APPEND pkg_config_${name} ${CMAKE_MATCH_1})
                endif()
            elseif(item MATCHES "^[a-z-]+:")
                # Found elsewhere (love_package_of).
            elseif(program IN_LIST arg_KINDS)
                list(APPEND programs_${name} ${item})
            endif()
        endforeach()
        if(programs_${name} OR modules_${name} OR pkg_config_${name})
            list(APPEND names ${name})
            set(alternatives_${name} ${alternatives})
        endif()
    endforeach()

    set(have_modules OFF)
    foreach(name IN LISTS names)
        set(found ON)
        set(what)
        foreach(program IN LISTS programs_${name})
            string(MAKE_C_IDENTIFIER "LOVE_TOOL_${program}" tool)
            if(program STREQUAL "python3")
                find_program(${tool} python3 PATHS /usr/bin NO_DEFAULT_PATH
                    VALIDATOR love_python_has_modules)
                find_program(${tool} python3 VALIDATOR love_python_has_modules)
                set(have_modules ${${tool}})
                if(NOT ${tool})
                    find_program(love_python3 python3 PATHS /usr/bin NO_DEFAULT_PATH NO_CACHE)
                    if(NOT love_python3)
                        find_program(love_python3 python3 NO_CACHE)
                    endif()
                    if(love_python3)
                        set(${tool} ${love_python3} PARENT_SCOPE)
                    endif()
                    set(${tool} ${love_python3})
                endif()
            else()
                find_program(${tool} ${program} PATHS /usr/libexec)
            endif()
            if(NOT ${tool})
                set(found OFF)
            endif()
        endforeach()
        if(pkg_config_${name})
            string(MAKE_C_IDENTIFIER "love_${name}" prefix)
            set(${prefix}_FOUND OFF)
            if(PkgConfig_FOUND)
                pkg_check_modules(${prefix} QUIET IMPORTED_TARGET ${pkg_config_${name}})
            endif()
            if(NOT ${prefix}_FOUND)
                set(found OFF)
            endif()
            list(JOIN pkg_config_${name} " and " modules)
            list(APPEND what "pkg-config's ${modules}")
        endif()
        list(APPEND what ${programs_${name}})
        foreach(module IN LISTS modules_${name})
            list(APPEND what "the Python module ${module}")
        endforeach()
        list(JOIN what ", " description)
        list(LENGTH alternatives_${name} count)
        if(count GREATER 1)
            list(JOIN alternatives_${name} " or " packages)
            string(APPEND description " (Debian package ${packages})")
        endif()
        set(found_${name} ${found})
        set(description_${name} "${description}")
    endforeach()
    # A module is found once the interpreter that imports them all is.
    foreach(name IN LISTS names)
        if(modules_${name} AND NOT have_modules)
            set(found_${name} OFF)
        endif()
        love_report_package(${name} ${found_${name}} ${type} "${description_${name}}")
        set(${name}_FOUND ${found_${name}} PARENT_SCOPE)
    endforeach()
endfunction()

#   love_package_of(VARIABLE ITEM)
#
# Sets VARIABLE to the Debian package that tools/debian-packages.tsv says provides ITEM (as the
# table writes it: cmake:benchmark, face:DejaVuSans.ttf), by the first of its names, for the
# summary's line of what configure finds in its own way.
function(love_package_of variable item)
    file(STRINGS ${LOVE_PACKAGE_TABLE} rows ENCODING UTF-8 REGEX "^[^#]")
    foreach(row IN LISTS rows)
        if(row MATCHES "^([^\t|]+)[^\t]*\t([^\t]+)\t")
            string(STRIP "${CMAKE_MATCH_1}" package)
            separate_arguments(provides UNIX_COMMAND "${CMAKE_MATCH_2}")
            if(item IN_LIST provides)
                set(${variable} ${package} PARENT_SCOPE)
                return()
            endif()
        endif()
    endforeach()
    message(FATAL_ERROR "${LOVE_PACKAGE_TABLE}: no package provides ${item}")
endfunction()

#   love_add_feature(NAME "description" [NEEDS package...] [IF condition... [REASON "why not"]])
#
# Declares an optional part: on when the condition (a list as if() takes it) holds and every
# package it needs was found. REASON says in words why the part is off where the condition
# fails (a part of one platform's build, say); the packages of such a part are not looked for
# there, so they are not counted missing. Sets LOVE_FEATURE_<NAME> to whether it is on,
# LOVE_FEATURE_<NAME>_REASON to why it is off, and LOVE_FEATURE_<NAME>_MISSING to the packages
# it lacks. The summary names the tests that love_add_test() adds with NEEDS NAME.
function(love_add_feature name description)
    cmake_parse_arguments(PARSE_ARGV 2 arg "" "REASON" "NEEDS;IF")
    set(missing)
    set(reason)
    if(arg_IF AND NOT (${arg_IF}))
        if(arg_REASON)
            set(reason "${arg_REASON}")
        else()
            list(JOIN arg_IF " " condition)
            set(reason "it needs ${condition}")
        endif()
    else()
        foreach(package IN LISTS arg_NEEDS)
            if(NOT ${package}_FOUND)
                list(APPEND missing ${package})
            endif()
        endforeach()
        if(missing)
            list(JOIN missing ", " reason)
            set(reason "missing ${reason}")
        endif()
    endif()
    set(on ON)
    if(reason)
        set(on OFF)
        string(APPEND description ": left out, ${reason}")
    endif()
    add_feature_info(${name} ${on} "${description}")
    set_property(GLOBAL APPEND PROPERTY LOVE_FEATURES ${name})
    set_property(GLOBAL PROPERTY LOVE_FEATURE_${name}_ON ${on})
    set_property(GLOBAL PROPERTY LOVE_FEATURE_${name}_DESCRIPTION "${description}")
    set(LOVE_FEATURE_${name} ${on} PARENT_SCOPE)
    set(LOVE_FEATURE_${name}_REASON "${reason}" PARENT_SCOPE)
    set(LOVE_FEATURE_${name}_MISSING "${missing}" PARENT_SCOPE)
endfunction()

# The summary, at the end of configure; and what the program and its tests lack, and what only
# the benchmarks lack, each in a file of its own for tools/build-and-run and tools/bench-startup.
function(love_feature_summary)
    # Each part with the tests that need it, as they were added.
    get_property(features GLOBAL PROPERTY LOVE_FEATURES)
    foreach(feature IN LISTS features)
        get_property(tests GLOBAL PROPERTY LOVE_FEATURE_${feature}_TESTS)
        if(tests AND NOT tests STREQUAL feature)
            get_property(on GLOBAL PROPERTY LOVE_FEATURE_${feature}_ON)
            get_property(description GLOBAL PROPERTY LOVE_FEATURE_${feature}_DESCRIPTION)
            list(JOIN tests ", " tests)
            add_feature_info(${feature} ${on} "${tests}: ${description}")
        endif()
    endforeach()
    foreach(part IN ITEMS missing-packages missing-bench-packages)
        file(REMOVE ${PROJECT_BINARY_DIR}/${part}.txt)
    endforeach()
    feature_summary(FILENAME ${PROJECT_BINARY_DIR}/missing-packages.txt QUIET_ON_EMPTY
        INCLUDE_QUIET_PACKAGES
        WHAT REQUIRED_PACKAGES_NOT_FOUND WINDOW_PACKAGES_NOT_FOUND TESTS_PACKAGES_NOT_FOUND)
    feature_summary(FILENAME ${PROJECT_BINARY_DIR}/missing-bench-packages.txt QUIET_ON_EMPTY
        INCLUDE_QUIET_PACKAGES DEFAULT_DESCRIPTION WHAT BENCHMARKS_PACKAGES_NOT_FOUND)
    feature_summary(WHAT ENABLED_FEATURES DISABLED_FEATURES
        REQUIRED_PACKAGES_NOT_FOUND WINDOW_PACKAGES_NOT_FOUND TESTS_PACKAGES_NOT_FOUND
        BENCHMARKS_PACKAGES_NOT_FOUND
        INCLUDE_QUIET_PACKAGES FATAL_ON_MISSING_REQUIRED_PACKAGES)
endfunction()
