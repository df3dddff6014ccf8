# SPDX-License-Identifier: GPL-2.0-or-later
"""Runs the Windows program as a user starts it: copied alone into an empty folder of the Wine
prefix and started there by Wine, on the windows platform. Names go in by real key and pointer
events, Calculate is pressed (by the pointer, and with the focus on it by Space and by Enter, as
on Windows), and Label1 is read back from the window's pixels by OCR (tesseract); the close box
ends the program, which must exit with status 0. The X server is driven through the X11 tool
layer of the Linux real-window tests (real/x11.py).

    wine_real_run.py [--colours] PROGRAM

Runs under wine_session.py run, in a session of session/run-session, which sets the prefix's
DPI from QT_SCALE_FACTOR. The prefix's message font,
the default user-interface font on Windows, is the monospaced test face: the measures below are
worked out from character counts, without the program's code, after a check on the pixels that
the name boxes really draw in a monospaced face.

Against a build whose measure is wrong the run fails on the measure, a "wrong measure: Label1
shows" failure, after the font check's "ok: the name boxes draw" line: the tests against such
builds look for both. --colours sets each of the desktop's colour indexes the window uses in
the registry, apart from the others, and checks the window against them. At a QT_SCALE_FACTOR
the window is expected at that factor of 96 dots per inch.

What a run keeps to look at (Wine's log, Label1 as read, the window at the end) goes into a
folder of its own in LOVE_TEST_OUTPUT, named after the program and the run: wine-PROGRAM,
wine-PROGRAM-colours, wine-PROGRAM-1.5x.
"""

import argparse
import contextlib
import os
import shutil
import subprocess
import time

from checks import Failure, check, fresh_folder, require, run
from shown_measure import FONT_CHECKED, WRONG_MEASURE, shown_measure
from wine_session import set_registry
from x11 import X11, tool

WINDOW_TITLE = "Love calculator"
WAIT_SECONDS = float(os.environ.get("LOVE_TEST_WAIT", "30"))

# The described controls, in pixels at 96 dots per inch (twips ÷ 15): x, y, width, height.
FORM1 = (0, 0, 565, 633)
TEXT1 = (72, 136, 401, 33)
TEXT2 = (72, 200, 401, 33)
COMMAND1 = (152, 256, 201, 49)
LABEL1 = (248, 352, 105, 33)
LABEL5 = (72, 176, 145, 17)
# A point of Form1 that no control covers.
FORM1_BARE = (20, 160)

# (first name, second name, how Calculate is pressed). The first pair checks the font; each
# result differs from the one before, so Label1 changes on every press; the swapped pair shows
# which box is the numerator, and "Jo" over "Ann" the rounding to a 32-bit float.
CASES = [
    ("iiiiii", "WWWWWW", "pointer"),
    ("Romeo", "Juliet", "pointer"),
    ("Juliet", "Romeo", "space"),
    ("Tristan", "Isolde", "enter"),
    ("Jo", "Ann", "pointer"),
    ("Wolfgang Amadeus", "Jo", "pointer"),
]

# The registry's colours of the --colours run ("R G B" in Control Panel\Colors): every index the
# window uses is set apart from the others and from the defaults.
COLOURS_KEY = "HKEY_CURRENT_USER\\Control Panel\\Colors"
REGISTRY_COLOURS = {"MenuText": (40, 90, 160), "ButtonText": (0, 110, 60),
                    "HilightText": (250, 230, 90)}


def wait_until(what, probe, timeout=WAIT_SECONDS):
    deadline = time.monotonic() + timeout
    while True:
        value = probe()
        if value:
            return value
        if time.monotonic() >= deadline:
            require(False, f"timed out after {timeout:g}s waiting for "
                    f"{what() if callable(what) else what}")
        time.sleep(0.1)


def wait_until_still(what, look):
    """Waits until two looks a moment apart agree."""
    last = None

    def still():
        nonlocal last
        now = look()
        same, last = now == last, now
        return same
    wait_until(what, still)


class Picture:
    """An RGB screenshot of part of the screen."""

    def __init__(self, x, y, width, height):
        data = X11().grab(x, y, width, height)
        # P6, width, height, maximum, then the pixels.
        fields = data.split(maxsplit=4)
        self.width, self.height = int(fields[1]), int(fields[2])
        self.pixels = fields[4]
        self.data = data

    def at(self, x, y):
        offset = 3 * (y * self.width + x)
        return tuple(self.pixels[offset:offset + 3])


class Program:
    def __init__(self, path, output_dir, scale):
        self.display = X11()
        self.scale = scale
        self.output_dir = output_dir
        # Copied alone into an empty folder of the prefix, and started there.
        folder = os.path.join(os.environ["WINEPREFIX"], "drive_c", "love")
        os.makedirs(folder)
        shutil.copy(path, folder)
        self.log = open(os.path.join(output_dir, "wine.log"), "w")
        self.process = subprocess.Popen(["wine", os.path.basename(path)], cwd=folder,
                                        stdout=self.log, stderr=subprocess.STDOUT)
        self.window = wait_until(
            lambda: f"the window {WINDOW_TITLE!r}; the screen shows {self.other_windows()}",
            self.find_window)
        geometry = wait_until("the window's geometry", lambda: self.display.geometry(self.window))
        self.x, self.y, self.width, self.height = geometry
        # Drawn once two looks a moment apart agree.
        wait_until_still("the window to be drawn", lambda: self.picture(FORM1).data)

    def find_window(self):
        require(self.process.poll() is None,
                f"the program ended at start with status {self.process.returncode}")
        windows = self.display.windows(WINDOW_TITLE)
        return windows[0] if len(windows) == 1 else None

    def other_windows(self):
        """What is on the screen instead of the window: each visible window's title and text
        as read by OCR (a box of Qt's that says why the program cannot start, say)."""
        seen = []
        for index, window in enumerate(self.display.windows()):
            picture = os.path.join(self.output_dir, f"other-window-{index}.png")
            try:
                name = self.display.title(window)
                self.display.screenshot(window, picture)
                text = tool(["tesseract", picture, "-"], text=True)
            except Failure as failure:  # gone since it was listed, say
                name, text = window, str(failure)
            seen.append(f"{name!r} reading {' '.join(text.split())!r}")
        return "; ".join(seen) if seen else "no window"

    def device(self, rect):
        """A described rectangle in the screen's pixels."""
        x, y, width, height = rect
        return (self.x + round(x * self.scale), self.y + round(y * self.scale),
                round(width * self.scale), round(height * self.scale))

    def picture(self, rect):
        return Picture(*self.device(rect))

    def click(self, rect):
        x, y, width, height = self.device(rect)
        self.display.click_at(x + width // 2, y + height // 2)

    def key(self, *keys):
        self.display.key(*keys)

    def type_into(self, box, text):
        self.click(box)
        self.key("ctrl+a", "BackSpace")
        if text:
            self.display.type(text, delay_ms=30)

    def close_box(self):
        """The window manager's close box, at the right end of the title bar that frames the
        window (_NET_FRAME_EXTENTS: left, right, top, bottom)."""
        left, right, top, _ = self.display.frame_extents(self.window)
        require(top > 0, "the window has no title bar")
        return (self.x + self.width + right - top // 2 - 2, self.y - top // 2)

    def keep_window(self):
        """The window's picture, kept in the run's folder to look at."""
        screenshot = os.path.join(self.output_dir, "window.png")
        self.display.screenshot(self.window, screenshot)
        print(f"window screenshot: {screenshot}")

    def close(self):
        """A click on the close box, which must end the program with status 0."""
        self.display.click_at(*self.close_box())
        try:
            status = self.process.wait(timeout=WAIT_SECONDS)
        except subprocess.TimeoutExpired:
            require(False, "the program did not end after a click on the close box")
        if check(status == 0, f"the program ended with status {status} after the close box"):
            print("ok: the close box ends the program with status 0")

    def stop(self):
        if self.process.poll() is None:
            self.process.kill()
            self.process.wait()
        self.log.close()


@contextlib.contextmanager
def started(path, output_dir, scale=1.0):
    """The program started as Program starts it, and killed on the way out if it still runs."""
    program = Program(path, output_dir, scale)
    try:
        yield program
    finally:
        program.stop()


def ink_right_edge(picture):
    """The rightmost column with dark pixels, inside the box's frame."""
    inset = 4
    for x in range(picture.width - inset - 1, inset, -1):
        for y in range(inset, picture.height - inset):
            if sum(picture.at(x, y)) < 3 * 128:
                return x
    return None


def check_test_font(program, first, second):
    """Six narrow letters end where six wide ones do, give or take a glyph's side bearings: the
    boxes draw in the monospaced face. A proportional face puts them tens of pixels apart."""
    narrow, wide = (ink_right_edge(program.picture(box)) for box in (TEXT1, TEXT2))
    require(narrow is not None and wide is not None, "a name box draws no text")
    tolerance = 3 * program.scale
    require(abs(narrow - wide) <= tolerance,
            f"the name boxes draw {first!r} to {narrow} and {second!r} to {wide} pixels: the "
            "prefix's monospaced message font is not in use")
    print(f"{FONT_CHECKED} {first!r} and {second!r} equally wide, in the monospaced message font")


def read_label1(program, index):
    """Label1's text by OCR: its pixels cut out, as dark letters on white (whatever differs
    from its background by more than half the most any pixel does), enlarged four times."""
    picture = program.picture(LABEL1)
    background = picture.at(1, 1)
    distance = [sum(abs(a - b) for a, b in zip(picture.at(x, y), background))
                for y in range(picture.height) for x in range(picture.width)]
    threshold = max(distance) / 2
    stem = os.path.join(program.output_dir, f"label1-{index}")
    with open(stem + ".pgm", "wb") as out:
        out.write(b"P5 %d %d 255\n" % (picture.width, picture.height))
        out.write(bytes(0 if threshold and d > threshold else 255 for d in distance))
    return read_number(stem, 400), picture.data


def read_number(stem, percent):
    """The number OCR reads in the picture STEM.pgm enlarged by PERCENT, on a white border; the
    enlargement is kept as STEM.png at 400 % and as STEM-PERCENT.png at any other."""
    enlarged = f"{stem}.png" if percent == 400 else f"{stem}-{percent}.png"
    subprocess.run(["convert", stem + ".pgm", "-resize", f"{percent}%", "-bordercolor",
                    "white", "-border", "20", enlarged], check=True)
    return tool(["tesseract", enlarged, "-", "--psm", "7",
                 "-c", "tessedit_char_whitelist=0123456789."], text=True).strip()


def press_calculate(program, how):
    if how == "pointer":
        program.click(COMMAND1)
    elif how == "space":
        program.key("Tab")
        program.key("space")
    elif how == "enter":
        # Windows presses the focused button with Enter too.
        program.key("Tab")
        program.key("Return")
    else:
        raise ValueError(how)


def run_cases(program, cases):
    before = program.picture(LABEL1).data
    for index, (first, second, how) in enumerate(cases):
        expected = shown_measure(first, second)
        program.type_into(TEXT1, first)
        program.type_into(TEXT2, second)
        press_calculate(program, how)
        case = f"{first!r} and {second!r}, pressed by {how}"
        # Label1 has changed, and stays as it is.
        wait_until(f"Label1 to change for {case}", lambda: program.picture(LABEL1).data != before)
        wait_until_still(f"Label1 to settle for {case}", lambda: program.picture(LABEL1).data)
        if index == 0:
            check_test_font(program, first, second)
        shown, before = read_label1(program, index)
        if check(shown == expected, f"{WRONG_MEASURE}: Label1 shows {shown!r} for {case}, "
                 f"not {expected!r}"):
            print(f"ok: {case} -> {expected}")


def check_colours(program):
    """Each colour index the window uses is the registry's: Form1's background menu text,
    Label1's background button text and its letters highlighted text."""
    form = program.picture((*FORM1_BARE, 1, 1)).at(0, 0)
    label = program.picture(LABEL1)
    corner = label.at(1, 1)
    ink = {label.at(x, y) for x in range(label.width) for y in range(label.height)}
    if all([check(form == REGISTRY_COLOURS["MenuText"],
                  f"Form1's background is {form}, not the registry's MenuText "
                  f"{REGISTRY_COLOURS['MenuText']}"),
            check(corner == REGISTRY_COLOURS["ButtonText"],
                  f"Label1's background is {corner}, not the registry's ButtonText "
                  f"{REGISTRY_COLOURS['ButtonText']}"),
            check(REGISTRY_COLOURS["HilightText"] in ink,
                  f"Label1 draws no letter in the registry's HilightText "
                  f"{REGISTRY_COLOURS['HilightText']}")]):
        print("ok: Form1 and Label1 in the registry's MenuText, ButtonText and HilightText")


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--colours", action="store_true")
    parser.add_argument("program")
    arguments = parser.parse_args()
    scale = float(os.environ.get("QT_SCALE_FACTOR", "1"))
    run_name = os.path.splitext(os.path.basename(arguments.program))[0]
    if arguments.colours:
        run_name += "-colours"
    if scale != 1:
        run_name += f"-{scale:g}x"
    output_dir = fresh_folder(f"wine-{run_name}")
    if arguments.colours:
        set_registry(os.environ["WINEPREFIX"], [
            (COLOURS_KEY, name, " ".join(map(str, colour)))
            for name, colour in REGISTRY_COLOURS.items()])

    with started(arguments.program, output_dir, scale) as program:
        expected = (round(FORM1[2] * scale), round(FORM1[3] * scale))
        if check(abs(program.width - expected[0]) <= 1 and abs(program.height - expected[1]) <= 1,
                 f"the window is {program.width} × {program.height}, not {expected[0]} × "
                 f"{expected[1]} at {scale:g} ×"):
            print(f"ok: the window is {program.width} × {program.height} at {scale:g} ×")
        cases = CASES if scale == 1 and not arguments.colours else CASES[:2]
        run_cases(program, cases)
        if arguments.colours:
            check_colours(program)
        program.keep_window()
        program.close()


if __name__ == "__main__":
    run(main)
