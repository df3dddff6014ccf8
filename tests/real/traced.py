# SPDX-License-Identifier: GPL-2.0-or-later
"""The program under strace, started the one way the tests trace it: every thread and child
followed, strace's own notes left out, the calls asked for written to a log file, and the
program's start always among them, so a log shows that it covers the program.

    command = traced([program, *arguments], log, "%file,%network")
    ... run command, let the program end ...
    lines = trace_lines(log, program)
"""

import shutil

from checks import require


def traced(command, log, calls):
    """command run under strace, logging the calls of the strace expression `calls`."""
    strace = shutil.which("strace")
    require(strace, "no strace on PATH")
    return [strace, "-f", "-qq", "-e", f"trace=execve,{calls}", "-o", log, *command]


def trace_lines(log, program):
    """The lines of the log, once it shows that the program itself was traced."""
    with open(log, errors="replace") as file:
        lines = file.read().splitlines()
    require(any(f'execve("{program}"' in line for line in lines),
            f"strace did not see {program} start")
    return lines
