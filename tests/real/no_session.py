# SPDX-License-Identifier: GPL-2.0-or-later
"""Starts the program where it can open no display, as over ssh or on a console, where the
Wayland socket's other end hangs up at once or answers in another protocol, and where the
platform asked for starts with no screen (linuxfb with no frame buffer): each time it must say
so in one line of its own and exit with status 1, with none of Qt's own lines and no abort.
Where Qt does start, what it said while starting must still be passed on.

usage: no_session.py PROGRAM
"""

import os
import select
import socket
import subprocess
import sys
import tempfile
import threading
import time

from checks import check, run

# What may tell the program's platform where a display is; each case sets its own.
DISPLAY_VARIABLES = ("DISPLAY", "WAYLAND_DISPLAY", "WAYLAND_SOCKET", "XDG_SESSION_TYPE",
                     "QT_QPA_PLATFORM")


# What the program's line must say, by what went wrong.
NO_DISPLAY = ("graphical session",)
# The Wayland plugin of Qt 6.8 reports a connection that broke before the first round trip as a
# platform that could not start; Qt 6.4 reports the broken connection.
BROKEN_WAYLAND = ("graphical session", "Wayland connection broke")
# libwayland 1.23 keeps reading a partial message from a socket that has hung up.
OTHER_PROTOCOL = BROKEN_WAYLAND + ("did not answer",)


def hang_up(connection):
    connection.close()


def answer_http(connection):
    """What a web server says to a request it cannot read."""
    connection.recv(4096)
    connection.sendall(b"HTTP/1.1 400 Bad Request\r\nContent-Length: 0\r\n"
                       b"Connection: close\r\n\r\n")
    connection.close()


class FakeWaylandSocket:
    """A socket where the Wayland compositor's would be, whose other end answers each
    connection as told, from a thread of its own."""

    def __init__(self, runtime, name, answer):
        self.server = socket.socket(socket.AF_UNIX, socket.SOCK_STREAM)
        self.server.bind(os.path.join(runtime, name))
        self.server.listen(8)
        self.answer = answer
        threading.Thread(target=self.serve, daemon=True).start()

    def serve(self):
        while True:
            try:
                connection, _ = self.server.accept()
            except OSError:
                return
            try:
                self.answer(connection)
            except OSError:
                connection.close()

    def close(self):
        self.server.close()


def cases(scratch):
    not_a_server = os.path.join(scratch, "X0")
    with open(not_a_server, "w"):
        pass
    wayland = {"XDG_SESSION_TYPE": "wayland", "QT_QPA_PLATFORM": "wayland"}
    return [
        ("no display at all", {}, None, NO_DISPLAY),
        ("DISPLAY naming no X server", {"DISPLAY": not_a_server}, None, NO_DISPLAY),
        ("a Wayland session whose compositor is gone",
         {"XDG_SESSION_TYPE": "wayland", "WAYLAND_DISPLAY": "wayland-gone"}, None, NO_DISPLAY),
        ("a Wayland socket that hangs up at once",
         dict(wayland, WAYLAND_DISPLAY="wayland-hangs-up"), ("wayland-hangs-up", hang_up),
         BROKEN_WAYLAND),
        ("a Wayland socket that answers in HTTP",
         dict(wayland, WAYLAND_DISPLAY="wayland-http"), ("wayland-http", answer_http),
         OTHER_PROTOCOL),
        ("linuxfb with no frame buffer",
         {"QT_QPA_PLATFORM": "linuxfb:fb=" + os.path.join(scratch, "no-fb0")}, None, NO_DISPLAY),
    ]


def environment(scratch, variables):
    runtime = os.path.join(scratch, "runtime")
    os.makedirs(runtime, mode=0o700, exist_ok=True)
    result = {name: value for name, value in os.environ.items() if name not in DISPLAY_VARIABLES}
    result.update(XDG_RUNTIME_DIR=runtime, **variables)
    return result


def check_refused(program, what, env, saying):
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
          and any(words in lines[0] for words in saying),
          f"{what}: does not say {' or '.join(repr(w) for w in saying)}")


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
        for what, variables, server, saying in cases(scratch):
            env = environment(scratch, variables)
            fake = server and FakeWaylandSocket(env["XDG_RUNTIME_DIR"], *server)
            try:
                check_refused(program, what, env, saying)
            finally:
                if fake:
                    fake.close()
        check_passed_on(program, environment(scratch, {}))


if __name__ == "__main__":
    run(main)
