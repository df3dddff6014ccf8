# SPDX-License-Identifier: GPL-2.0-or-later
"""Starts the program on the session's display and reads the icon its window hands the window
manager: the 16-colour images of the .ico, not the two-colour one.

    run-session --wm --a11y -- window_icon.py PROGRAM
"""

import sys

from checks import check, run
from desktop import CLOSE_REQUEST, RunningProgram

NAVY = 0xFF000080


def icons(values):
    """Splits _NET_WM_ICON (width, height, ARGB pixels, ...) into {(w, h): pixels}."""
    found = {}
    while len(values) >= 2:
        width, height = values[0], values[1]
        found[(width, height)] = values[2:2 + width * height]
        values = values[2 + width * height:]
    return found


def main():
    program = RunningProgram([sys.argv[1]])
    try:
        found = icons(program.display.cardinals(program.window_id, "_NET_WM_ICON"))
        print("window icon sizes:", sorted(found))
        if check((32, 32) in found and (16, 16) in found,
                 f"window icon sizes {sorted(found)}, not 16x16 and 32x32"):
            # Row 5 of both is the navy title bar; the two-colour image has black there.
            for size, x in ((32, 6), (16, 4)):
                pixel = found[(size, size)][5 * size + x]
                check(pixel == NAVY, f"{size}x{size} title bar pixel {pixel:#010x}, not navy")
            check(not found[(32, 32)][0] >> 24, "the icon's corner is not transparent")
        program.close(CLOSE_REQUEST)
    finally:
        program.stop()


if __name__ == "__main__":
    run(main)
