# SPDX-License-Identifier: GPL-2.0-or-later
"""The names and the button's caption readable in the desktop's colours: under the colours the
test sets in the registry (Windows's high-contrast black scheme, the visual style on or off, or
the standard ones), the typed names stand out from their box and "Calculate" from its button by
at least 4.5:1, the ratio the web's accessibility guidelines ask of text.

    wine_readable.py RUN PROGRAM

Read from the window's pixels alone. A name's pixels are those that differ between its box
empty and with the name typed, each weighed against the empty box's pixel there; the caption's
are the button's inside, weighed against the colour most of it has. Neither box has the caret
when it is looked at, and the pointer rests on the other box. Runs under wine_session.py run,
in a session of session/run-session; what it keeps goes into LOVE_TEST_OUTPUT/wine-readable-RUN.
"""

import collections
import os
import subprocess
import sys
import time

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "real"))
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from checks import check, fresh_folder, run  # noqa: E402
from wine_real_run import (  # noqa: E402
    COMMAND1, TEXT1, TEXT2, WAIT_SECONDS, Program, wait_until_still)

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
    run_name, program_path = sys.argv[1:3]
    output_dir = fresh_folder(f"wine-readable-{run_name}")
    program = Program(program_path, output_dir, 1.0)
    try:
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
        screenshot = os.path.join(output_dir, "window.png")
        subprocess.run(["import", "-window", program.window, screenshot], check=True)
        print(f"window screenshot: {screenshot}")
        if program.close():
            print("ok: the close box ends the program with status 0")
    finally:
        program.stop()


if __name__ == "__main__":
    run(main)
