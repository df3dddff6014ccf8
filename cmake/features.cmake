# SPDX-License-Identifier: GPL-2.0-or-later
# The optional parts of the build and what they need, reported through CMake's FeatureSummary:
# configure ends with the summary, which lists every part, on or off, and every package looked
# for that is missing. A part whose packages are missing is left out; with
# LOVE_REQUIRE_ALL_PACKAGES on, as in tools/build-and-test, a missing package is an error instead.
#
# Packages have a type, from the least important to the most: a package two parts need has the
# more important one's. The program's own (its fonts), the tests', and those only the
# benchmarks need are each listed apart, so that tools/build-and-run names what the program and
# its tests lack and tools/bench-startup what the benchmarks lack.
include_guard(GLOBAL)
include(FeatureSummary)

set_property(GLOBAL PROPERTY FeatureSummary_PKG_TYPES
    RUNTIME OPTIONAL BENCHMARKS TESTS RECOMMENDED REQUIRED)
set_property(GLOBAL PROPERTY FeatureSummary_BENCHMARKS_DESCRIPTION
    "packages only the benchmarks need")
set_property(GLOBAL PROPERTY FeatureSummary_TESTS_DESCRIPTION "packages the tests need")
set_property(GLOBAL PROPERTY FeatureSummary_RECOMMENDED_DESCRIPTION
    "packages the program's window needs")
if(LOVE_REQUIRE_ALL_PACKAGES)
    set_property(GLOBAL PROPERTY FeatureSummary_REQUIRED_PKG_TYPES
        REQUIRED RECOMMENDED TESTS BENCHMARKS)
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

#   love_find_programs(PACKAGE TYPE program...)
#
# Looks for the programs of a Debian package, on PATH and in /usr/libexec, and sets PACKAGE_FOUND
# and LOVE_TOOL_<program>. find_program() keeps only what it found: a program missing now is
# looked for again at the next configure.
function(love_find_programs package type)
    set(found ON)
    foreach(program IN LISTS ARGN)
        string(MAKE_C_IDENTIFIER "LOVE_TOOL_${program}" tool)
        find_program(${tool} ${program} PATHS /usr/libexec)
        if(NOT ${tool})
            set(found OFF)
        endif()
    endforeach()
    list(JOIN ARGN ", " programs)
    love_report_package(${package} ${found} ${type} "${programs}")
    set(${package}_FOUND ${found} PARENT_SCOPE)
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
        WHAT REQUIRED_PACKAGES_NOT_FOUND RECOMMENDED_PACKAGES_NOT_FOUND TESTS_PACKAGES_NOT_FOUND)
    feature_summary(FILENAME ${PROJECT_BINARY_DIR}/missing-bench-packages.txt QUIET_ON_EMPTY
        INCLUDE_QUIET_PACKAGES DEFAULT_DESCRIPTION WHAT BENCHMARKS_PACKAGES_NOT_FOUND)
    feature_summary(WHAT ENABLED_FEATURES DISABLED_FEATURES
        REQUIRED_PACKAGES_NOT_FOUND RECOMMENDED_PACKAGES_NOT_FOUND TESTS_PACKAGES_NOT_FOUND
        BENCHMARKS_PACKAGES_NOT_FOUND
        INCLUDE_QUIET_PACKAGES FATAL_ON_MISSING_REQUIRED_PACKAGES)
endfunction()
