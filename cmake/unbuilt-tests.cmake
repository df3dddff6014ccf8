# SPDX-License-Identifier: GPL-2.0-or-later
# Included by a directory that defines tests: once the directory is done, its build tree gets a
# file that CTest reads first, which stops the run with one message when none of the tests'
# executables are built (tools/build-and-run builds only the program), instead of reporting
# every test as "Not Run". A partly built tree runs as usual.
include_guard(DIRECTORY)

function(love_collect_executables variable directory)
    set(found)
    get_property(targets DIRECTORY ${directory} PROPERTY BUILDSYSTEM_TARGETS)
    foreach(target IN LISTS targets)
        get_target_property(type ${target} TYPE)
        if(type STREQUAL "EXECUTABLE")
            list(APPEND found ${target})
        endif()
    endforeach()
    get_property(subdirectories DIRECTORY ${directory} PROPERTY SUBDIRECTORIES)
    foreach(subdirectory IN LISTS subdirectories)
        love_collect_executables(more ${subdirectory})
        list(APPEND found ${more})
    endforeach()
    set(${variable} ${found} PARENT_SCOPE)
endfunction()

function(love_check_tests_built)
    love_collect_executables(executables ${CMAKE_CURRENT_SOURCE_DIR})
    if(NOT executables)
        return()
    endif()
    set(files)
    foreach(target IN LISTS executables)
        list(APPEND files "\"$<TARGET_FILE:${target}>\"")
    endforeach()
    list(JOIN files "\n    " files)
    # A multi-configuration build has one check a configuration, and CTest picks it by -C.
    get_property(multi_config GLOBAL PROPERTY GENERATOR_IS_MULTI_CONFIG)
    set(check ${CMAKE_CURRENT_BINARY_DIR}/unbuilt-tests.cmake)
    if(multi_config)
        set(each ${CMAKE_CURRENT_BINARY_DIR}/unbuilt-tests-$<CONFIG>.cmake)
        file(WRITE ${check} "\
include(\"${CMAKE_CURRENT_BINARY_DIR}/unbuilt-tests-\${CTEST_CONFIGURATION_TYPE}.cmake\" OPTIONAL)
")
    else()
        set(each ${check})
    endif()
    file(GENERATE OUTPUT ${each} CONTENT "\
# Made by configure: ends the test run at once when no test executable is built.
set(love_built OFF)
foreach(file IN ITEMS
    ${files})
    if(EXISTS \"\${file}\")
        set(love_built ON)
        break()
    endif()
endforeach()
if(NOT love_built)
    message(FATAL_ERROR \"The tests are not built yet (tools/build-and-run builds only the \"
        \"program). Run tools/build-and-test, which builds and runs them all, or build them \"
        \"first: cmake --build ${CMAKE_BINARY_DIR}\")
endif()
")
    set_property(DIRECTORY APPEND PROPERTY TEST_INCLUDE_FILES ${check})
endfunction()

cmake_language(DEFER CALL love_check_tests_built)
