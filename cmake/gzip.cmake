# SPDX-License-Identifier: GPL-2.0-or-later
# cmake -DGZIP=... -DINPUT=... -DOUTPUT=... -P gzip.cmake
# Compresses as Debian wants for manual pages and changelogs: best compression, no name or time
# in the header, so the bytes do not depend on when they were built.
execute_process(COMMAND "${GZIP}" -9 -n -c "${INPUT}" OUTPUT_FILE "${OUTPUT}"
    RESULT_VARIABLE result)
if(NOT result EQUAL 0)
    file(REMOVE "${OUTPUT}")
    message(FATAL_ERROR "gzip ${INPUT} failed: ${result}")
endif()
