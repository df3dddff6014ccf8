# SPDX-License-Identifier: GPL-2.0-or-later
# Writes the source archive handed out beside the Windows program (cmake/windows-distribution.cmake):
# one tar of NAME/love-calculator, the tree it is built from, and NAME/debian, the Debian source
# packages of Qt and of the built-in faces, as apt-get source fetched them.
#   cmake -DSOURCE_DIR=... -DOUTPUT=... -DNAME=... -DEPOCH=... "-DDEBIAN_SOURCES=file;..."
#       -P windows-source-archive.cmake
# The tree is the checkout's tracked files as they are now (the commit, with any changes to it not
# yet committed), else the whole tree but its build folder. Git dates a commit's files with the
# commit's time; everything else is dated EPOCH and owned by no one, so that the archive depends
# on nothing but what it holds.
find_program(TAR tar REQUIRED)
find_package(Git QUIET)
set(partial ${OUTPUT}.partial)
file(REMOVE ${partial})
set(normal --sort=name --owner=0 --group=0 --numeric-owner --mtime=@${EPOCH} --format=gnu)

set(tree)
if(Git_FOUND AND EXISTS ${SOURCE_DIR}/.git)
    execute_process(COMMAND ${GIT_EXECUTABLE} -C ${SOURCE_DIR} rev-parse --verify HEAD
        OUTPUT_VARIABLE tree OUTPUT_STRIP_TRAILING_WHITESPACE ERROR_QUIET)
endif()
if(tree)
    # A commit of the working tree, made without touching the checkout; none when unchanged.
    execute_process(COMMAND ${GIT_EXECUTABLE} -C ${SOURCE_DIR} stash create
        OUTPUT_VARIABLE changed OUTPUT_STRIP_TRAILING_WHITESPACE ERROR_QUIET)
    if(changed)
        set(tree ${changed})
    endif()
    execute_process(COMMAND ${GIT_EXECUTABLE} -C ${SOURCE_DIR} archive --format=tar
        --prefix=${NAME}/love-calculator/ -o ${partial} ${tree}
        RESULT_VARIABLE status)
else()
    execute_process(COMMAND ${TAR} -cf ${partial} ${normal} --exclude=./build --exclude=./.git
        --transform=s|^\\.|${NAME}/love-calculator| -C ${SOURCE_DIR} .
        RESULT_VARIABLE status)
endif()
if(NOT status EQUAL 0)
    message(FATAL_ERROR "Could not archive the tree ${SOURCE_DIR}")
endif()

foreach(file IN LISTS DEBIAN_SOURCES)
    get_filename_component(folder "${file}" DIRECTORY)
    get_filename_component(name "${file}" NAME)
    execute_process(COMMAND ${TAR} -rf ${partial} ${normal} --transform=s|^|${NAME}/debian/|
        -C ${folder} ${name} RESULT_VARIABLE status)
    if(NOT status EQUAL 0)
        message(FATAL_ERROR "Could not add ${file} to the source archive")
    endif()
endforeach()
file(RENAME ${partial} ${OUTPUT})
