# SPDX-License-Identifier: GPL-2.0-or-later
"""Runs the real program in a desktop session as a user would: two names typed, Calculate
pressed, the window closed, the controls found through the accessibility tree. Everything the
program does to files and sockets is traced, and afterwards:
  - nothing was opened for writing, created, removed or renamed outside /dev and /proc;
  - its empty HOME and runtime directory are still empty;
  - every socket it made is a local (AF_UNIX) one: X11 and the session buses;
  - it exited with status 0.

With "untraced" the same session runs without strace and only the exit status counts: that is
how the sanitize build checks the program for leaks, which LeakSanitizer cannot do under ptrace.

    run-session --wm --a11y -- leaves_no_trace.py PROGRAM [untraced]

Its HOME, runtime directory, the program's output and the trace are kept in leaves_no_trace (or
leaves_no_trace_untraced, untraced) below LOVE_TEST_OUTPUT.
"""

import os
import re
import subprocess
import sys

from checks import check, failures, fresh_folder, run
from desktop import CLOSE_KEY, KEYS, WINDOW_TITLE, RunningProgram, fresh_name, wait_until
from traced import trace_lines, traced

# Paths the program may write: the terminal, /dev/null and shared memory under /dev, and the
# process's own entries under /proc.
OUTSIDE = r'"(/dev/|/proc/)'
WRITE_OPEN = re.compile(r"(open|openat|openat2)\(.*(O_WRONLY|O_RDWR|O_CREAT|O_TRUNC)")
ALLOWED_OPEN = re.compile(rf"(open|openat|openat2)\((AT_FDCWD, )?{OUTSIDE}")
CHANGE = re.compile(
    r"(^|[^a-z_])(creat|mkdir|mkdirat|mknod|mknodat|unlink|unlinkat|rmdir|rename|renameat|"
    r"renameat2|link|linkat|symlink|symlinkat|truncate|chmod|fchmodat|chown|lchown|fchownat|"
    r"utime|utimes|utimensat|futimesat|setxattr|lsetxattr|removexattr|lremovexattr)\(")
ALLOWED_CHANGE = re.compile(rf"\((AT_FDCWD, )?{OUTSIDE}")
FONTCONFIG_CACHE = re.compile(r'"[^"]*/\.?fontconfig/')
SOCKET = re.compile(r"(^|[^a-z_])socket\(")
LOCAL_SOCKET = re.compile(r"socket\(AF_(UNIX|LOCAL),")
ADDRESS = re.compile(r"sa_family=AF_")
LOCAL_ADDRESS = re.compile(r"sa_family=AF_(UNIX|LOCAL)[,}]")


def session_environment(home, runtime):
    """Only what a desktop session hands a program, plus the sanitize build's settings."""
    environment = {
        "PATH": "/usr/bin:/bin",
        "HOME": home,
        "XDG_CONFIG_HOME": f"{home}/.config",
        "XDG_CACHE_HOME": f"{home}/.cache",
        "XDG_DATA_HOME": f"{home}/.local/share",
        "XDG_STATE_HOME": f"{home}/.local/state",
        "XDG_RUNTIME_DIR": runtime,
        "DISPLAY": os.environ["DISPLAY"],
        "DBUS_SESSION_BUS_ADDRESS": os.environ["DBUS_SESSION_BUS_ADDRESS"],
        "LANG": "C.UTF-8",
    }
    for name in ("ASAN_OPTIONS", "UBSAN_OPTIONS", "LSAN_OPTIONS"):
        if name in os.environ:
            environment[name] = os.environ[name]
    return environment


def use_once(program):
    """Types two names, presses Calculate, waits for the measure and closes the window by the
    close key, which ends the program with status 0."""
    program.activate()
    program.enter_names("Romeo", "Juliet", KEYS)
    program.click(program.calculate)
    measure = wait_until("a love measure in Label1", lambda: fresh_name(program.label1))
    # A measure and no message: the message box would carry the same title.
    windows = program.display.windows(WINDOW_TITLE)
    check(len(windows) == 1, f"{len(windows)} windows titled {WINDOW_TITLE!r} after Calculate")
    print(f"ok: Label1 shows {measure!r}")
    program.close(CLOSE_KEY)


def matching(lines, wanted, allowed):
    return [line for line in lines if wanted.search(line) and not allowed.search(line)]


def check_trace(program_path, log, home, runtime):
    # The trace covers the program: it started, and it reached the X server.
    lines = trace_lines(log, program_path)
    check(any(re.search(r"connect\(.*AF_UNIX", line) for line in lines),
          "strace saw no connection to the X server")

    writes = matching(lines, WRITE_OPEN, ALLOWED_OPEN)
    message = "opened for writing:\n" + "\n".join(writes)
    # fontconfig writes a font cache in any program that finds the system's cache of a font
    # folder older than the folder: the machine's fault, named as such.
    if writes and all(FONTCONFIG_CACHE.search(line) for line in writes):
        message = ("only fontconfig's font cache was written, as in every program while the "
                   "system's font cache is stale (a font folder changed after it was cached): "
                   "refresh it with `sudo fc-cache --system-only` and run again.\n" + message)
    check(not writes, message)
    # Qt makes sure the runtime directory exists by trying to create it; in a session it always
    # does, so the attempt fails and changes nothing.
    runtime_check = re.compile(rf'^[0-9]+ +mkdir\("{re.escape(runtime)}", 0700\) += -1 EEXIST ')
    changes = [line for line in matching(lines, CHANGE, ALLOWED_CHANGE)
               if not runtime_check.search(line)]
    check(not changes, "changed the file system:\n" + "\n".join(changes))

    left = [os.path.join(folder, name) for top in (home, runtime)
            for folder, folders, files in os.walk(top) for name in folders + files]
    check(not left, "left behind:\n" + "\n".join(left))

    sockets = matching(lines, SOCKET, LOCAL_SOCKET)
    check(not sockets, "non-local sockets:\n" + "\n".join(sockets))
    addresses = matching(lines, ADDRESS, LOCAL_ADDRESS)
    check(not addresses, "non-local addresses:\n" + "\n".join(addresses))
    return len(lines)


def main():
    program_path = sys.argv[1]
    is_traced = sys.argv[2:] != ["untraced"]
    work = fresh_folder("leaves_no_trace" if is_traced else "leaves_no_trace_untraced")
    home, runtime = f"{work}/home", f"{work}/runtime"
    for folder in (home, runtime):
        os.makedirs(folder, mode=0o700)
    log = f"{work}/strace.log"
    command = [program_path]
    if is_traced:
        command = traced(command, log, "%file,%network")

    with open(f"{work}/program.log", "w+") as output:
        program = None
        ended = False
        try:
            program = RunningProgram(command, env=session_environment(home, runtime),
                                     stdin=subprocess.DEVNULL, stdout=output,
                                     stderr=subprocess.STDOUT)
            use_once(program)
            ended = True
        finally:
            if program:
                program.stop()
            # What the program said (a sanitizer's report, say), when anything went wrong.
            if failures or not ended:
                output.seek(0)
                sys.stderr.write(output.read())
    if not is_traced:
        print("the session ended")
        return
    calls = check_trace(program_path, log, home, runtime)
    print(f"{calls} traced calls read")


if __name__ == "__main__":
    run(main)
