# SPDX-License-Identifier: GPL-2.0-or-later
"""The names and the button's caption readable in the desktop's colours: under the colours of
a scheme set in the registry (Windows's high-contrast black scheme with the visual style on or
off, or the standard colours), the typed names stand out from their box and "Calculate" from
its button by at least 4.5:1, the ratio the web's accessibility guidelines ask of text.

    wine_readable.py SCHEME PROGRAM

SCHEME is high-contrast, high-contrast-classic or standard. Read from the window's pixels alone.
A name's pixels are those that differ between its box empty and with the name typed, each
weighed against the empty box's pixel there; the caption's are the button's inside, weighed
against the colour most of it has. Neither box has the caret when it is looked at, and the
pointer rests on the other box. Runs under wine_session.py run, in a session of
session/run-session; what it keeps goes into LOVE_TEST_OUTPUT/wine-readable-SCHEME.
"""

import argparse
import collections
import os
import time

from checks import check, fresh_folder, run
from wine_real_run import COMMAND1, TEXT1, TEXT2, WAIT_SECONDS, started, wait_until_still
from wine_session import set_registry

COLOURS = "HKEY_CURRENT_USER\\Control Panel\\Colors"
THEME_MANAGER = "HKEY_CURRENT_USER\\Software\\Microsoft\\Windows\\CurrentVersion\\ThemeManager"
# Windows's High Contrast Black: white text on black, black highlighted text.
HIGH_CONTRAST = [(COLOURS, name, colour) for name, colour in [
    ("Window", "0 0 0"), ("WindowText", "255 255 255"), ("ButtonFace", "0 0 0"),
    ("ButtonText", "255 255 255"), ("MenuText", "255 255 255"), ("HilightText", "0 0 0")]]
# Each scheme's registry values, the visual style (ThemeActive) on or off.
SCHEMES = {
    "high-contrast": HIGH_CONTRAST + [(THEME_MANAGER, "ThemeActive", "1")],
    "high-contrast-classic": HIGH_CONTRAST + [(THEME_MANAGER, "ThemeActive", "0")],
    "standard": [(THEME_MANAGER, "ThemeActive", "1")],
}
NAMES = {"Text1": "Romeo", "Text2": "Juliet"}
MINIMUM_CONTRAST = 4.5
# Enough pixels at that contrast to make out letters: a name of five letters at 12 pixels has
# well over a hundred; a caret, a stray frame pixel or a focus dot only a few.
MINIMUM_INK = 40
# The frame and the bevel, left out of the button's inside.
BUTTON_INSET = 8


def luminance(pixel):
    def linear(channel):
        value = channel / 255
        return value / 12.92 if value <= 0.04045 else ((value + 0.055) / 1.055) ** 2.4
    red, green, blue = (linear(channel) for channel in pixel)
    return 0.2126 * red + 0.7152 * green + 0.0722 * blue


def contrast(first, second):
    a, b = luminance(first), luminance(second)
    return (max(a, b) + 0.05) / (min(a, b) + 0.05)


def pixels(picture, inset=0):
    return [((x, y), picture.at(x, y)) for y in range(inset, picture.height - inset)
            for x in range(inset, picture.width - inset)]


def name_ink(empty, typed):
    """The typed name's pixels, and how many of them stand out from the empty box by the
    minimum contrast; the best contrast any of them reaches."""
    changed = [(empty.at(x, y), colour) for (x, y), colour in pixels(typed)
               if empty.at(x, y) != colour]
    ratios = [contrast(ground, colour) for ground, colour in changed]
    return len(changed), sum(ratio >= MINIMUM_CONTRAST for ratio in ratios), max(ratios, default=1)


def caption_ink(button):
    inside = [colour for _, colour in pixels(button, BUTTON_INSET)]
    ground = collections.Counter(inside).most_common(1)[0][0]
    ratios = [contrast(ground, colour) for colour in inside]
    return ground, sum(ratio >= MINIMUM_CONTRAST for ratio in ratios), max(ratios, default=1)


def settled(program, box, name, unlike=None):
    """The box's picture once it is drawn: the same in two looks a moment apart, and, where a
    picture is given, after it has come to differ from that one (the typed name drawn) or a
    wait as long as any other has gone by: a name drawn in its box's own colour changes
    nothing."""
    if unlike is not None:
        deadline = time.monotonic() + WAIT_SECONDS
        while program.picture(box).data == unlike.data and time.monotonic() < deadline:
            time.sleep(0.1)
    wait_until_still(f"{name} to settle", lambda: program.picture(box).data)
    return program.picture(box)


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("scheme", choices=SCHEMES)
    parser.add_argument("program")
    arguments = parser.parse_args()
    output_dir = fresh_folder(f"wine-readable-{arguments.scheme}")
    set_registry(os.environ["WINEPREFIX"], SCHEMES[arguments.scheme])
    with started(arguments.program, output_dir) as program:
        boxes = {"Text1": TEXT1, "Text2": TEXT2}
        # Each box looked at empty and typed in while the other has the focus and the pointer.
        program.click(TEXT1)
        empty = {"Text2": settled(program, TEXT2, "Text2")}
        program.click(TEXT2)
        empty["Text1"] = settled(program, TEXT1, "Text1")
        program.type_into(TEXT2, NAMES["Text2"])
        program.type_into(TEXT1, NAMES["Text1"])
        typed = {"Text2": settled(program, TEXT2, "Text2", empty["Text2"])}
        program.click(TEXT2)
        typed["Text1"] = settled(program, TEXT1, "Text1", empty["Text1"])
        for box in boxes:
            changed, ink, best = name_ink(empty[box], typed[box])
            if check(ink >= MINIMUM_INK,
                     f"{box}: {NAMES[box]!r} draws {ink} pixels at {MINIMUM_CONTRAST}:1 or more "
                     f"against its box ({changed} pixels changed, the best at {best:.2f}:1), "
                     f"fewer than {MINIMUM_INK}: unreadable"):
                print(f"ok: {box}: {NAMES[box]!r} in {ink} pixels at {MINIMUM_CONTRAST}:1 or "
                      f"more, up to {best:.2f}:1")
        ground, ink, best = caption_ink(settled(program, COMMAND1, "Command1"))
        if check(ink >= MINIMUM_INK,
                 f"Command1: 'Calculate' draws {ink} pixels at {MINIMUM_CONTRAST}:1 or more "
                 f"against its button's {ground} (the best at {best:.2f}:1), fewer than "
                 f"{MINIMUM_INK}: unreadable"):
            print(f"ok: Command1: 'Calculate' in {ink} pixels at {MINIMUM_CONTRAST}:1 or more "
                  f"against {ground}, up to {best:.2f}:1")
        program.keep_window()
        program.close()

if __name__ == "__main__":
    run(main)
