# SPDX-License-Identifier: GPL-2.0-or-later
# Writes SOURCE.txt beside the Windows executable (cmake/windows-distribution.cmake): what the
# source archive handed out with it holds, how to build the same executable again from it, and
# the executable's SHA-256 to compare the rebuilt one with. Written only when its text changes.
#   cmake -DSOURCE_DIR=... -DOUTPUT=... -DEXECUTABLE=... -DARCHIVE=... -DNAME=... -DQT_SOURCE=...
#       -DCOMPILER=... -DRELEASE=... -DEPOCH=... -DFACES=... -DRUNTIME=... -P windows-source-note.cmake
find_package(Git QUIET)
set(commit)
# The tree's own checkout only, not one of a folder it was unpacked in.
if(Git_FOUND AND EXISTS ${SOURCE_DIR}/.git)
    execute_process(COMMAND ${GIT_EXECUTABLE} -C ${SOURCE_DIR} rev-parse HEAD
        OUTPUT_VARIABLE commit OUTPUT_STRIP_TRAILING_WHITESPACE ERROR_QUIET)
    execute_process(COMMAND ${GIT_EXECUTABLE} -C ${SOURCE_DIR} status --porcelain
        --untracked-files=no OUTPUT_VARIABLE changes ERROR_QUIET)
    if(changes)
        string(APPEND commit ", with changes not committed")
    endif()
endif()
if(commit)
    set(commit "commit ${commit}")
else()
    set(commit "(not a Git checkout)")
endif()
file(SHA256 ${EXECUTABLE} sha256)
string(REGEX REPLACE "^([^ ]+) ([^ ]+).*" "\\1 \\2" qt "${QT_SOURCE}")
string(REGEX REPLACE "^compiler: " "" compiler "${COMPILER}")
string(REGEX REPLACE "^[^ ]+ ([^ ]+).*" "\\1" qt_version "${QT_SOURCE}")
string(REPLACE ";" "\n      " faces "${FACES}")
string(REPLACE ";" "\n    " runtime "${RUNTIME}")
file(CONFIGURE OUTPUT ${OUTPUT} CONTENT "\
love-calculator.exe is free software under the GNU General Public License, version 2 or later
(LICENSES/love-calculator-GPL-2.0.txt).

SHA-256 of love-calculator.exe:
  ${sha256}

Its complete source is ${ARCHIVE}, handed out beside this download, from the
same place. It holds:

  ${NAME}/love-calculator/
    love-calculator, ${commit}
  ${NAME}/debian/
    the Debian source packages it is built from, each a .dsc with the files it names
    (dpkg-source -x unpacks one with Debian's patches):
    Qt, which love-calculator's tools/build-qt-for-windows builds:
      ${qt}
    the faces built into the program:
      ${faces}

The MinGW-w64 runtime linked into it comes from these Debian packages, whose sources Debian
keeps (apt-get source PACKAGE=VERSION):
    ${runtime}

To build the same file again, on ${RELEASE}
with qt6-base-dev ${qt_version} installed and the compiler ${compiler}:

  tar -xf ${ARCHIVE}
  cd ${NAME}/love-calculator
  SOURCE_DATE_EPOCH=${EPOCH} tools/build-for-windows
  sha256sum build/windows/love-calculator.exe

tools/build-for-windows installs what it needs with apt-get, builds Qt from Debian's qt6-base
source once, then the program, and tests it under Wine. SOURCE_DATE_EPOCH is the commit's time,
which a build from a Git checkout takes from the commit itself; the last line then gives the
SHA-256 above.

LICENSES/ holds the licences of all of them and of the fonts built into the program, with
WebGradients' (Qt's gradient presets) among Qt's; LICENSES/common-licenses/ holds the licence
texts that Debian's copyright files name as /usr/share/common-licenses/NAME, as NAME.txt.
")
