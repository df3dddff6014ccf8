# SPDX-License-Identifier: GPL-2.0-or-later
"""The README's picture of the window (docs/screenshots/window.png, made by tools/make-screenshot)
still looks like the window: compared with the X11 picture that the test wayland_window_x11_reference has
just taken of this build, at most a few hundred pixels may differ by more than the committed
picture's reduction to 128 colours explains. A moved control, another caption or another result
changes far more.

    screenshot_is_current.py COMMITTED_PNG
"""

import subprocess
import sys

from checks import check, output_path, require, run

# How far a pixel may move in colour through the reduction to 128 colours, and how many may
# move further: measured, the reduction moves about 60 pixels past 12 %; a different Label1
# moves some 600, other names some 1 900.
FUZZ = "12%"
MOST_PIXELS_CHANGED = 200


def main():
    committed = sys.argv[1]
    taken = output_path("x11-window.png")
    result = subprocess.run(
        ["compare", "-metric", "AE", "-fuzz", FUZZ, committed, taken, "null:"],
        capture_output=True, text=True)
    # compare exits 0 when alike, 1 when different, 2 on an error (such as other sizes).
    require(result.returncode in (0, 1), f"compare failed: {result.stderr.strip()}")
    changed = int(float(result.stderr.split()[0]))
    if check(changed <= MOST_PIXELS_CHANGED,
             f"{changed} pixels of {committed} differ from the window ({taken}): run "
             "tools/make-screenshot and commit the picture"):
        print(f"ok: the committed screenshot is the window ({changed} pixels differ by more "
              f"than {FUZZ})")


run(main)
