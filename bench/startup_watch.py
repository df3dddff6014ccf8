# SPDX-License-Identifier: GPL-2.0-or-later
"""Starts a program and times it from exec to its first frame, from outside, in the desktop
session run-session made; then ends it and takes its peak RSS. Every start-up benchmark runs its
programs through watch() here.

- x11: frame_watch (frame_watch.cpp) follows the window with the Damage extension; the frame is
  the first complete one (the first grab equal to the window a second after its first drawing),
  leaving out the blinking caret of the first text box.
- wayland: sway's window events, read from its IPC socket (SWAYSOCK); sway reports a window as
  "new" when the toplevel maps, that is when its first buffer is committed. The frame is that
  first buffer; the program is ended a second later, as on X11 (--settle sets how long).

Figures, in milliseconds after exec: frame_ms (the one the benchmarks compare), and the backend's
own marks (x11: mapped_ms, first_drawn_ms, first_complete_ms; wayland: first_buffer_ms), with
peak_rss_kib and exec_ns (the monotonic clock at exec, for the phase marks of instrumented builds).

As a command, runs one program and prints its figures:
    startup_watch.py --backend x11|wayland [--watch FRAME_WATCH] [--settle MS] [--timeout S]
                     -- COMMAND [ARG...]
"""

import argparse
import json
import os
import re
import selectors
import signal
import socket
import struct
import subprocess
import sys
import tempfile
import time

# The caret of the focused first text box, which blinks: left out of every comparison on X11.
CARET_MASK = "74,139,12,27"
SETTLE_MS = 1000

_SWAY_MAGIC = b"i3-ipc"
_SWAY_HEADER = struct.Struct("=6sII")
_SWAY_SUBSCRIBE = 2
_SWAY_WINDOW_EVENT = 0x80000003


class WatchError(RuntimeError):
    pass


def watch(backend, command, frame_watch=None, timeout=30, settle_ms=SETTLE_MS):
    """Runs COMMAND (a list) once; returns its figures and what it wrote to standard error."""
    if backend == "x11":
        return _watch_x11(frame_watch, command, timeout, settle_ms)
    if backend == "wayland":
        return _watch_wayland(command, timeout, settle_ms)
    raise ValueError(f"unknown backend {backend}")


class Progress:
    """A line on standard error after each round, the results staying on standard output: how
    far a run of rounds is, and about how long it has to go."""

    def __init__(self, label, rounds):
        self.label, self.rounds, self.started = label, rounds, time.monotonic()

    def round_done(self, done):
        spent = time.monotonic() - self.started
        left = spent / done * (self.rounds - done)
        print(f"  {self.label}: round {done} of {self.rounds} done, {_duration(spent)} so far, "
              f"about {_duration(left)} to go", file=sys.stderr, flush=True)


def _duration(seconds):
    minutes, seconds = divmod(round(seconds), 60)
    return f"{minutes} min {seconds} s" if minutes else f"{seconds} s"


def _figures(text):
    return {key: float(value) for key, value in re.findall(r"(\w+)=([\d.]+)", text)}


def _watch_x11(frame_watch, command, timeout, settle_ms):
    if not frame_watch:
        raise WatchError("the x11 backend needs frame_watch")
    result = subprocess.run([frame_watch, "--mask", CARET_MASK, "--settle", str(settle_ms),
                             "--", *command],
                            capture_output=True, text=True, timeout=timeout + 30)
    if result.returncode != 0:
        raise WatchError(f"{' '.join(command)}: {result.stderr.strip()}")
    figures = _figures(result.stdout)
    figures["frame_ms"] = figures["first_complete_ms"]
    return figures, result.stderr


def _sway_connect():
    path = os.environ.get("SWAYSOCK")
    if not path:
        raise WatchError("SWAYSOCK is not set: run this in run-session --backend wayland")
    connection = socket.socket(socket.AF_UNIX, socket.SOCK_STREAM)
    connection.connect(path)
    payload = json.dumps(["window"]).encode()
    connection.sendall(_SWAY_HEADER.pack(_SWAY_MAGIC, len(payload), _SWAY_SUBSCRIBE) + payload)
    kind, reply = _sway_read(connection)
    if kind != _SWAY_SUBSCRIBE or not reply.get("success"):
        raise WatchError(f"sway refused the subscription: {reply}")
    return connection


def _receive(connection, size):
    data = b""
    while len(data) < size:
        chunk = connection.recv(size - len(data))
        if not chunk:
            raise WatchError("sway closed its IPC socket")
        data += chunk
    return data


def _sway_read(connection):
    magic, length, kind = _SWAY_HEADER.unpack(_receive(connection, _SWAY_HEADER.size))
    if magic != _SWAY_MAGIC:
        raise WatchError("not sway's IPC protocol")
    return kind, json.loads(_receive(connection, length))


def _ms_since(start_ns, now_ns):
    return (now_ns - start_ns) / 1e6


def _watch_wayland(command, timeout, settle_ms):
    connection = _sway_connect()
    with connection, tempfile.TemporaryFile() as errors:
        start = time.monotonic_ns()
        try:
            pid = os.posix_spawnp(command[0], command, os.environ,
                                  file_actions=[(os.POSIX_SPAWN_DUP2, errors.fileno(), 2)])
        except OSError as error:
            raise WatchError(f"cannot run {command[0]}: {error.strerror}") from None
        try:
            first_buffer = _wait_for_window(connection, pid, start, timeout)
            # Left up as long as on X11, so that peak RSS covers the same stretch.
            time.sleep(settle_ms / 1000)
            if _ended(pid):
                raise WatchError(f"{' '.join(command)}: ended before its window settled")
            os.kill(pid, signal.SIGTERM)
            _, _, usage = os.wait4(pid, 0)
            pid = 0
        finally:
            if pid:
                os.kill(pid, signal.SIGKILL)
                os.waitpid(pid, 0)
        errors.seek(0)
        stderr = errors.read().decode(errors="replace")
    first_buffer_ms = _ms_since(start, first_buffer)
    figures = {"first_buffer_ms": first_buffer_ms, "frame_ms": first_buffer_ms,
               "peak_rss_kib": float(usage.ru_maxrss), "exec_ns": float(start)}
    return figures, stderr


def _ended(pid):
    """Whether the process has ended; it is left for the caller to reap."""
    return os.waitid(os.P_PID, pid, os.WEXITED | os.WNOHANG | os.WNOWAIT) is not None


def _wait_for_window(connection, pid, start, timeout):
    """The monotonic time at which sway reports the program's window as new (mapped)."""
    deadline = start + int(timeout * 1e9)
    selector = selectors.DefaultSelector()
    selector.register(connection, selectors.EVENT_READ)
    while True:
        now = time.monotonic_ns()
        if now >= deadline:
            raise WatchError(f"no window of process {pid} within {timeout} s")
        # Woken at least every 0.1 s to notice a program that ended without a window.
        if not selector.select(min(0.1, (deadline - now) / 1e9)):
            if _ended(pid):
                raise WatchError(f"process {pid} ended without a window")
            continue
        kind, event = _sway_read(connection)
        seen = time.monotonic_ns()
        container = event.get("container", {})
        if (kind == _SWAY_WINDOW_EVENT and event.get("change") == "new" and
                container.get("pid") == pid):
            return seen


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    parser.add_argument("--backend", choices=("x11", "wayland"), required=True)
    parser.add_argument("--watch", help="frame_watch, for the x11 backend")
    parser.add_argument("--timeout", type=float, default=30)
    parser.add_argument("--settle", type=int, default=SETTLE_MS, help="milliseconds")
    parser.add_argument("command", nargs=argparse.REMAINDER)
    arguments = parser.parse_args()
    command = arguments.command[1:] if arguments.command[:1] == ["--"] else arguments.command
    if not command:
        parser.error("no command")
    try:
        figures, stderr = watch(arguments.backend, command, arguments.watch, arguments.timeout,
                                arguments.settle)
    except WatchError as error:
        print(f"startup_watch: {error}", file=sys.stderr)
        return 1
    sys.stderr.write(stderr)
    print(" ".join(f"{key}={value:g}" if key != "exec_ns" else f"{key}={int(value)}"
                   for key, value in figures.items()))
    return 0


if __name__ == "__main__":
    sys.exit(main())
