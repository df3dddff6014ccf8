# SPDX-License-Identifier: GPL-2.0-or-later
# What makes two builds of one commit the same bytes, wherever the tree is checked out and
# whenever it is built: one time for everything that records one (SOURCE_DATE_EPOCH, the
# commit's unless the environment names another), build folders' names kept out of the code and
# its debug information, and no link time in a Windows executable.
include_guard(GLOBAL)

set(LOVE_SOURCE_DATE_EPOCH "$ENV{SOURCE_DATE_EPOCH}")
if(LOVE_SOURCE_DATE_EPOCH STREQUAL "")
    find_package(Git QUIET)
    # The tree's own checkout only, not one of a folder it was unpacked in.
    if(Git_FOUND AND EXISTS ${PROJECT_SOURCE_DIR}/.git)
        execute_process(COMMAND ${GIT_EXECUTABLE} -C ${PROJECT_SOURCE_DIR} log -1 --format=%ct
            OUTPUT_VARIABLE LOVE_SOURCE_DATE_EPOCH OUTPUT_STRIP_TRAILING_WHITESPACE ERROR_QUIET)
        # Configured again after each commit or checkout, which Git logs there.
        execute_process(COMMAND ${GIT_EXECUTABLE} -C ${PROJECT_SOURCE_DIR} rev-parse
            --path-format=absolute --git-path logs/HEAD
            OUTPUT_VARIABLE head_log OUTPUT_STRIP_TRAILING_WHITESPACE ERROR_QUIET)
        if(EXISTS "${head_log}")
            set_property(DIRECTORY ${PROJECT_SOURCE_DIR} APPEND PROPERTY
                CMAKE_CONFIGURE_DEPENDS ${head_log})
        endif()
    endif()
endif()
if(NOT LOVE_SOURCE_DATE_EPOCH MATCHES "^[0-9]+$")
    set(LOVE_SOURCE_DATE_EPOCH)
endif()

# rcc stores each resource's modification time (a clone's checkout time) unless
# SOURCE_DATE_EPOCH is set: the build runs it through a script that sets it. A new commit then
# reruns rcc alone, not the build's other commands.
if(LOVE_SOURCE_DATE_EPOCH AND TARGET Qt6::rcc)
    get_target_property(configurations Qt6::rcc IMPORTED_CONFIGURATIONS)
    foreach(configuration IN LISTS configurations ITEMS "")
        set(property IMPORTED_LOCATION)
        if(configuration)
            string(APPEND property _${configuration})
        endif()
        get_target_property(rcc Qt6::rcc ${property})
        if(NOT rcc OR rcc MATCHES "/rcc-with-commit-time$")
            continue()
        endif()
        set(wrapper ${PROJECT_BINARY_DIR}/generated/${property}/rcc-with-commit-time)
        file(CONFIGURE OUTPUT ${wrapper} CONTENT [[
#!/bin/sh
SOURCE_DATE_EPOCH=@LOVE_SOURCE_DATE_EPOCH@ exec "@rcc@" "$@"
]] @ONLY)
        file(CHMOD ${wrapper} PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ
            GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)
        set_target_properties(Qt6::rcc PROPERTIES ${property} ${wrapper})
    endforeach()
endif()

# Sources and generated files named relative to the tree, as Debian builds its packages; the
# build folder's mapping is given last, so it wins for the build folder inside the tree.
target_compile_options(love_project_options INTERFACE
    $<$<CXX_COMPILER_ID:GNU,Clang>:-ffile-prefix-map=${PROJECT_SOURCE_DIR}=.
        -ffile-prefix-map=${PROJECT_BINARY_DIR}=.>)
# MinGW-w64's linker writes the link time into the PE header (and so its checksum) by default.
target_link_options(love_project_options INTERFACE
    $<$<PLATFORM_ID:Windows>:LINKER:--no-insert-timestamp>)
