# SPDX-License-Identifier: GPL-2.0-or-later
"""An X server with a window manager, through its command-line tools: every xdotool, xprop,
xwininfo and wmctrl call of the tests is made here, and every picture taken of an X window
(ImageMagick's import). The Linux real-window tests (desktop.py) and the Wine ones
(windows/wine_real_run.py) both drive their windows through it. It needs no accessibility
bus and no pyatspi, which the Wine tests run without. A tool that fails ends the test
(checks.require)."""

import json
import re
import subprocess

from checks import require


def tool(command, what=None, **arguments):
    """Runs a command-line tool of the display system and returns its standard output."""
    result = subprocess.run(command, capture_output=True, **arguments)
    error = result.stderr if isinstance(result.stderr, str) else result.stderr.decode("utf-8",
                                                                                     "replace")
    require(result.returncode == 0, f"{what or ' '.join(command)} failed: {error.strip()}")
    return result.stdout


def xdotool(*args):
    return tool(["xdotool", *args], text=True)


class X11:
    """The X server of the session: windows are X window ids, positions the screen's pixels."""

    name = "x11"

    def windows(self, title=None):
        """The windows on the screen with exactly this title, or with any title when none is
        given."""
        # xdotool ends with status 1 when it finds none, and matches names regardless of case.
        result = subprocess.run(["xdotool", "search", "--onlyvisible", "--name", "."],
                                capture_output=True, text=True)
        found = result.stdout.split()
        if title is None:
            return found
        return [window for window in found if self._title_or_none(window) == title]

    def _title_or_none(self, window):
        # None for a window gone since it was listed.
        result = subprocess.run(["xdotool", "getwindowname", window], capture_output=True,
                                text=True)
        return result.stdout.rstrip("\n") if result.returncode == 0 else None

    def title(self, window):
        return xdotool("getwindowname", window).strip()

    def cardinals(self, window, name):
        """A window property of 32-bit numbers, such as _NET_WM_ICON."""
        text = tool(["xprop", "-id", window, "-notype", "32c", name], text=True)
        require("=" in text, f"window {window} has no {name}: {text.strip()}")
        return [int(value) for value in text.split("=", 1)[1].replace(",", " ").split()]

    def strings(self, window, name):
        """A window property of strings, such as WM_CLASS."""
        text = tool(["xprop", "-id", window, "-notype", name], text=True)
        require("=" in text, f"window {window} has no {name}: {text.strip()}")
        return [json.loads(quoted) for quoted in re.findall(r'"(?:[^"\\]|\\.)*"', text)]

    def geometry(self, window):
        """The window's client area on the screen: (x, y, width, height); "-root" for the
        whole screen."""
        values = {}
        where = [window] if window == "-root" else ["-id", window]
        for line in tool(["xwininfo", *where], text=True).splitlines():
            name, _, value = line.strip().partition(":")
            values[name] = value.strip()
        return (int(values["Absolute upper-left X"]), int(values["Absolute upper-left Y"]),
                int(values["Width"]), int(values["Height"]))

    def screen_size(self):
        """The whole screen's width and height."""
        return self.geometry("-root")[2:]

    def frame_extents(self, window):
        """The window manager's frame around the window: (left, right, top, bottom)."""
        return tuple(self.cardinals(window, "_NET_FRAME_EXTENTS"))

    def activate(self, window):
        xdotool("windowactivate", "--sync", window)

    def click_at(self, x, y):
        # The server handles XTEST events in order, so the press lands where the move went.
        xdotool("mousemove", str(x), str(y), "click", "1")

    def park_pointer(self, window=None):
        xdotool("mousemove", "0", "0")

    def key(self, *keys):
        xdotool("key", "--clearmodifiers", *keys)

    def type(self, text, delay_ms=20):
        xdotool("type", "--clearmodifiers", "--delay", str(delay_ms), text)

    def screenshot(self, window, path_or_format):
        """The window as the X server has it: PNG to a path, or the bytes of a PPM for
        'ppm:-'."""
        return tool(["import", "-window", window, "-depth", "8", path_or_format])

    def grab(self, x, y, width, height):
        """A part of the screen as the bytes of a PPM."""
        return tool(["import", "-window", "root", "-crop", f"{width}x{height}+{x}+{y}",
                     "-depth", "8", "ppm:-"])

    def request_close(self, window):
        # What the close box sends, through the window manager (_NET_CLOSE_WINDOW). No key is
        # involved: see close_key.
        tool(["wmctrl", "-i", "-c", window])

    def close_key(self, window):
        # Openbox's close key. Qt's accessibility bridge holds each key event until the
        # accessibility registry answers, and a key still held when the program ends (the Alt)
        # is never freed: tests/sanitizers/lsan.supp names that leak of Qt's.
        self.key("alt+F4")
