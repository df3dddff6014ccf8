# SPDX-License-Identifier: GPL-2.0-or-later
"""Where the program's window lands: where Windows puts a new window. A plain Win32 window
created at CW_USEDEFAULT (cw_usedefault_window.exe) is shown first and closed, then the program
is started as a user starts it (wine_real_run.py's Program), in the same prefix; its client area
must start where the plain window's did, both as the X server has them. The place must also be
another than the centre of the screen, where Qt puts a window of its own accord, or the test
could not tell the two apart.

    wine_placement.py PLAIN_WINDOW PROGRAM

Runs under wine_session.py run, in a session of session/run-session. Wine's log of each goes
into the folder wine-placement in LOVE_TEST_OUTPUT.
"""

import os
import subprocess
import sys

here = os.path.dirname(os.path.abspath(__file__))
sys.path[:0] = [here, os.path.join(here, "..", "real")]
from checks import check, fresh_folder, require, run  # noqa: E402
from wine_real_run import FORM1, Program, tool, wait_until, wait_until_still  # noqa: E402

PLAIN_TITLE = "CW_USEDEFAULT window"


def origin(window):
    """The upper-left corner of a window's client area on the screen."""
    values = dict(line.strip().partition(":")[::2] for line in tool("xwininfo", "-id",
                                                                      window).splitlines())
    return (int(values["Absolute upper-left X"]), int(values["Absolute upper-left Y"]))


def screen_size():
    values = dict(line.strip().partition(":")[::2] for line in tool("xwininfo",
                                                                      "-root").splitlines())
    return (int(values["Width"]), int(values["Height"]))


def visible(title):
    return subprocess.run(["xdotool", "search", "--onlyvisible", "--name", f"^{title}$"],
                          capture_output=True, text=True).stdout.split()


def plain_window_origin(path, output_dir):
    """Where the plain CW_USEDEFAULT window's client area lands, once the window manager has
    framed it; the window is closed again before this returns."""
    with open(os.path.join(output_dir, "plain-window.log"), "w") as log:
        process = subprocess.Popen(["wine", path], stdout=log, stderr=subprocess.STDOUT)
        try:
            def find():
                require(process.poll() is None,
                        f"{os.path.basename(path)} ended at start with status "
                        f"{process.returncode}")
                windows = visible(PLAIN_TITLE)
                return windows[0] if len(windows) == 1 else None
            window = wait_until(f"the window {PLAIN_TITLE!r}", find)
            wait_until_still(f"the window {PLAIN_TITLE!r} to stay where it is",
                             lambda: origin(window))
            return origin(window)
        finally:
            process.kill()
            process.wait()
            wait_until(f"the window {PLAIN_TITLE!r} to go", lambda: not visible(PLAIN_TITLE))


def main():
    plain, program_path = sys.argv[1:3]
    output_dir = fresh_folder("wine-placement")
    expected = plain_window_origin(plain, output_dir)
    print(f"the plain CW_USEDEFAULT window's client area starts at {expected}")

    # Qt's own place: Form1's client area centred on the screen (it has no panels).
    width, height = screen_size()
    centred = ((width - FORM1[2]) // 2, (height - FORM1[3]) // 2)
    require(abs(expected[0] - centred[0]) > 20 or abs(expected[1] - centred[1]) > 20,
            f"the CW_USEDEFAULT place {expected} is about the centre {centred}: this test "
            "cannot tell the two apart")

    program = Program(program_path, output_dir, 1.0)
    try:
        shown = origin(program.window)
        if check(shown == expected,
                 f"the window's client area starts at {shown}, not at {expected} where a "
                 f"CW_USEDEFAULT window lands (the centre of the screen is {centred})"):
            print(f"ok: the window lands where a CW_USEDEFAULT window does, {shown}")
        if program.close():
            print("ok: the close box ends the program with status 0")
    finally:
        program.stop()


if __name__ == "__main__":
    run(main)
