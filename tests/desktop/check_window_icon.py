"""Starts the program on the session's display and reads the icon its window hands the window
manager: the 16-colour images of the .ico, not the two-colour one.

usage: run-session -- check_window_icon.py PROGRAM
"""

import os
import subprocess
import sys

from checks import check, report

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
    program = sys.argv[1]
    environment = dict(os.environ, QT_QPA_PLATFORM="xcb")
    client = subprocess.Popen([program], env=environment)
    try:
        window = subprocess.run(["xdotool", "search", "--sync", "--name", "^Love calculator$"],
                                env=environment, capture_output=True, text=True, check=True,
                                timeout=60).stdout.split()[0]
        prop = subprocess.run(["xprop", "-id", window, "-notype", "32c", "_NET_WM_ICON"],
                              env=environment, capture_output=True, text=True,
                              check=True).stdout
        values = [int(v) for v in prop.split("=", 1)[1].replace(",", " ").split()]
        found = icons(values)
        print("window icon sizes:", sorted(found))
        if check((32, 32) in found and (16, 16) in found,
                 f"window icon sizes {sorted(found)}, not 16x16 and 32x32"):
            # Row 5 of both is the navy title bar; the two-colour image has black there.
            for size, x in ((32, 6), (16, 4)):
                pixel = found[(size, size)][5 * size + x]
                check(pixel == NAVY, f"{size}x{size} title bar pixel {pixel:#010x}, not navy")
            check(not found[(32, 32)][0] >> 24, "the icon's corner is not transparent")
    finally:
        client.terminate()
        client.wait(timeout=30)
    return report()


if __name__ == "__main__":
    sys.exit(main())
