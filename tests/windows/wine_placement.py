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

from checks import check, fresh_folder, require, run
from wine_real_run import FORM1, started, wait_until, wait_until_still
from x11 import X11

PLAIN_TITLE = "CW_USEDEFAULT window"


def origin(window):
    """The upper-left corner of a window's client area on the screen."""
    return X11().geometry(window)[:2]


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
                windows = X11().windows(PLAIN_TITLE)
                return windows[0] if len(windows) == 1 else None
            window = wait_until(f"the window {PLAIN_TITLE!r}", find)
            wait_until_still(f"the window {PLAIN_TITLE!r} to stay where it is",
                             lambda: origin(window))
            return origin(window)
        finally:
            process.kill()
            process.wait()
            wait_until(f"the window {PLAIN_TITLE!r} to go", lambda: not X11().windows(PLAIN_TITLE))


def main():
    plain, program_path = sys.argv[1:3]
    output_dir = fresh_folder("wine-placement")
    expected = plain_window_origin(plain, output_dir)
    print(f"the plain CW_USEDEFAULT window's client area starts at {expected}")

    # Qt's own place: Form1's client area centred on the screen (it has no panels).
    width, height = X11().screen_size()
    centred = ((width - FORM1[2]) // 2, (height - FORM1[3]) // 2)
    require(abs(expected[0] - centred[0]) > 20 or abs(expected[1] - centred[1]) > 20,
            f"the CW_USEDEFAULT place {expected} is about the centre {centred}: this test "
            "cannot tell the two apart")

    with started(program_path, output_dir) as program:
        shown = origin(program.window)
        if check(shown == expected,
                 f"the window's client area starts at {shown}, not at {expected} where a "
                 f"CW_USEDEFAULT window lands (the centre of the screen is {centred})"):
            print(f"ok: the window lands where a CW_USEDEFAULT window does, {shown}")
        program.close()


if __name__ == "__main__":
    run(main)
