# SPDX-License-Identifier: GPL-2.0-or-later
"""Starts the program where it can open no display, as over ssh or on a console: it must say in
one line that it needs a graphical session and exit with status 1, with none of Qt's own lines
and no abort. Where Qt does start, what it said while starting must still be passed on.

usage: no_session.py PROGRAM
"""

import os
import select
import subprocess
import sys
import tempfile
import time

from checks import check, run

# What may tell the program's platform where a display is; each case sets its own.
DISPLAY_VARIABLES = ("DISPLAY", "WAYLAND_DISPLAY", "WAYLAND_SOCKET", "XDG_SESSION_TYPE",
                     "QT_QPA_PLATFORM")


def cases(scratch):
    not_a_server = os.path.join(scratch, "X0")
    with open(not_a_server, "w"):
        pass
    return [
        ("no display at all", {}),
        ("DISPLAY naming no X server", {"DISPLAY": not_a_server}),
        ("a Wayland session whose compositor is gone",
         {"XDG_SESSION_TYPE": "wayland", "WAYLAND_DISPLAY": "wayland-gone"}),
    ]


def environment(scratch, variables):
    runtime = os.path.join(scratch, "runtime")
    os.makedirs(runtime, mode=0o700, exist_ok=True)
    result = {name: value for name, value in os.environ.items() if name not in DISPLAY_VARIABLES}
    result.update(XDG_RUNTIME_DIR=runtime, **variables)
    return result


def check_refused(program, what, env):
    try:
        result = subprocess.run([program], env=env, stdin=subprocess.DEVNULL,
                                capture_output=True, text=True, timeout=60)
    except subprocess.TimeoutExpired:
        check(False, f"{what}: still running after 60 s")
        return
    lines = (result.stdout + result.stderr).splitlines()
    print(f"{what}: status {result.returncode}, {lines}")
    check(result.returncode == 1, f"{what}: status {result.returncode}, not 1")
    check(len(lines) == 1, f"{what}: {len(lines)} lines, not one")
    check(bool(lines) and lines[0].startswith("love-calculator: ")
          and "graphical session" in lines[0],
          f"{what}: does not say that it needs a graphical session")


def first_line(stream, seconds):
    """The first line of a program that goes on running, or what came of it within the time."""
    deadline = time.monotonic() + seconds
    data = b""
    while b"\n" not in data and time.monotonic() < deadline:
        if select.select([stream], [], [], deadline - time.monotonic())[0]:
            chunk = os.read(stream.fileno(), 4096)
            if not chunk:
                break
            data += chunk
    return data.decode("utf-8", "replace").partition("\n")[0]


def check_passed_on(program, env):
    """A platform list whose first entry Qt cannot find: Qt warns, starts the second, and the
    warning it gave on the way must reach standard error."""
    env = dict(env, QT_QPA_PLATFORM="love-absent-platform;offscreen")
    with subprocess.Popen([program], env=env, stdin=subprocess.DEVNULL,
                          stdout=subprocess.DEVNULL, stderr=subprocess.PIPE) as running:
        try:
            line = first_line(running.stderr, 30)
        finally:
            running.kill()
    print(f"Qt started after a failed platform: {line!r}")
    check("love-absent-platform" in line,
          "what Qt said while starting was not passed on once it had started")


def main():
    program = sys.argv[1]
    with tempfile.TemporaryDirectory(prefix="love-no-session.") as scratch:
        for what, variables in cases(scratch):
            check_refused(program, what, environment(scratch, variables))
        check_passed_on(program, environment(scratch, {}))


if __name__ == "__main__":
    run(main)
