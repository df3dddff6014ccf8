# SPDX-License-Identifier: GPL-2.0-or-later
# Writes SOURCE.txt beside the Windows executable (cmake/windows-distribution.cmake): the commit
# of the tree it is built from, and the Debian source packages of what it links in.
#   cmake -DSOURCE_DIR=... -DOUTPUT=... -DQT_SOURCE=... -DRUNTIME=... -P windows-source-note.cmake
find_package(Git QUIET)
set(commit "(not a Git checkout)")
if(Git_FOUND)
    execute_process(COMMAND ${GIT_EXECUTABLE} -C ${SOURCE_DIR} rev-parse HEAD
        OUTPUT_VARIABLE commit OUTPUT_STRIP_TRAILING_WHITESPACE ERROR_QUIET)
    execute_process(COMMAND ${GIT_EXECUTABLE} -C ${SOURCE_DIR} status --porcelain
        --untracked-files=no OUTPUT_VARIABLE changes ERROR_QUIET)
    if(changes)
        string(APPEND commit ", with changes not committed")
    endif()
endif()
string(REPLACE ";" "\n    " runtime "${RUNTIME}")
file(CONFIGURE OUTPUT ${OUTPUT} CONTENT "\
love-calculator.exe is free software under the GNU General Public License, version 2 or later
(LICENSES/love-calculator-GPL-2.0.txt). It is built from these sources, which are offered with
it on the same terms:

  love-calculator, commit ${commit}
  Qt: ${QT_SOURCE}
    from Debian's mirror (apt-get source qt6-base), built by tools/build-qt-for-windows
  The MinGW-w64 runtime, linked in, from the Debian packages
    ${runtime}

LICENSES/ holds the licences of all of them, and those of the fonts built into the program.
")
