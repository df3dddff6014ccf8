# SPDX-License-Identifier: GPL-2.0-or-later
"""Runs the built program on the display and uses it as a person with a screen reader does:
types names with real key events, pastes one with a line break through the clipboard, presses
Calculate by pointer, keyboard and accessibility action, reads the result from the
accessibility tree, and closes the window.

    real_run.py PROGRAM

The window at the end is kept as PROGRAM-DISPLAY.png in LOVE_TEST_OUTPUT (for the program
love-calculator on X11, love-calculator-x11.png).

Runs with the tests' own font configuration (FONTCONFIG_FILE), whose default user-interface face
is monospaced: every character of the names below has the same advance, so the measure the
window must show is worked out here from character counts, without the program's code. The test
first checks, through what the name boxes draw, that this font really is the one in use.
"""

import os
import sys

import pyatspi

from checks import check, output_path, require, run
from desktop import (CLIPBOARD, CLOSE_KEY, CLOSE_REQUEST, KEYS, WINDOW_TITLE, NameChanges,
                     RunningProgram, fresh_name, wait_until)
from shown_measure import FONT_CHECKED, WRONG_MEASURE, shown_measure

# (first name, second name, how Calculate is pressed). Each result differs from the one before,
# so Label1 changes on every press; the swapped pair shows which box is the numerator, and
# "Jo" over "Ann" shows the rounding to a 32-bit float (the unrounded quotient reads 66.66667).
CASES = [
    ("iiiii", "WWWWW", "pointer"),
    ("Romeo", "Juliet", "space"),
    ("Juliet", "Romeo", "action"),
    ("", "Juliet", "action"),
    ("Wolfgang Amadeus", "Jo", "pointer"),
    ("Jo", "Ann", "space"),
    ("Romeo", "Romeo", "pointer"),
]

# A name pasted on two lines, against a typed one: the box draws the line break as a space, so
# the name is as wide as the one it shows.
PASTED = ("Anna\nSmith", "Ann")
PASTED_AS_DRAWN = "Anna Smith"

def expected_results():
    results = [shown_measure(first, second) for first, second, _ in CASES]
    for before, after in zip([""] + results, results):
        require(before != after, f"two presses in a row would both show {after!r}")
    return results


def drawn_width(box, what, name):
    """How wide the name box draws its text, from the extents of its characters."""
    box.clearCache()
    width = box.queryText().getRangeExtents(0, len(name), pyatspi.DESKTOP_COORDS)[2]
    require(width > 0, f"{what} draws {name!r} with no width")
    return width


def check_test_font(program):
    """The boxes draw five narrow letters as wide as five wide ones: the monospaced face of the
    test's font configuration is the default face. In any proportional face they differ by far
    more than a pixel."""
    narrow, wide = CASES[0][:2]
    require(len(narrow) == len(wide), "the font check needs names of one length")
    narrow_width = drawn_width(program.text1, "Text1", narrow)
    wide_width = drawn_width(program.text2, "Text2", wide)
    require(abs(narrow_width - wide_width) <= 1,
            f"the name boxes draw {narrow!r} {narrow_width} pixels and {wide!r} {wide_width} "
            "pixels wide: the test's monospaced font is not in use")
    print(f"{FONT_CHECKED} {narrow!r} and {wide!r} equally wide, in the test's monospaced font")


def press_calculate(program, how):
    if how == "pointer":
        program.click(program.calculate)
    elif how == "space":
        program.key("Tab")
        program.wait_focused(program.calculate, "Calculate")
        program.key("space")
    elif how == "action":
        program.press_action(program.calculate)
    else:
        raise ValueError(how)


def new_result(program, case, before, expected):
    """Waits until Label1 shows another text than before, checks it and returns it. A message
    in its place (in a window of the same title) ends the test at once."""
    def result():
        name = fresh_name(program.label1)
        if name != before and name:
            return name
        require(len(program.display.windows(WINDOW_TITLE)) == 1,
                f"a message came up for {case}, where {expected!r} is due")
        return None

    shown = wait_until(lambda: f"Label1 to show a new result for {case} "
                       f"(it still shows {before!r}; {expected!r} is due)", result)
    check(shown == expected,
          f"{WRONG_MEASURE}: Label1 shows {shown!r} for {case}, not {expected!r}")
    return shown


def check_pasted_line_break(program, before):
    """Pastes a name with a line break into Text1 through the clipboard, types the second, and
    returns what Label1 then shows."""
    first, second = PASTED
    require(len(PASTED_AS_DRAWN) == len(first), "the name as drawn has another length")
    expected = shown_measure(PASTED_AS_DRAWN, second)
    require(expected != before, f"Label1 already shows {expected!r}")
    # Kept as pasted, line break and all, for a screen reader too.
    program.enter_names(first, second, how=(CLIPBOARD, KEYS))
    press_calculate(program, "pointer")
    case = f"{first!r} pasted and {second!r}"
    shown = new_result(program, case, before, expected)
    if shown == expected:
        print(f"ok: {case} -> {expected}, as {PASTED_AS_DRAWN!r} is drawn")
    return shown


def main():
    program_path = sys.argv[1]
    results = expected_results()

    program = RunningProgram([program_path])
    try:
        program.activate()
        # Focus starts on Text1, before anything was clicked.
        program.wait_focused(program.text1, "Text1 at start")
        check(pyatspi.STATE_FOCUSED not in program.text2.getState().getStates(),
              "Text2 has focus at start too")
        check(fresh_name(program.label1) == "", "Label1 shows something before any press")
        # What a screen reader says of each control: its name and its role. The role is the one
        # screen readers go by; the words for it are the toolkit's and differ between Qt
        # versions ("push button", "button"), so they are shown, not compared.
        for control, name, role in ((program.window, "Love calculator", pyatspi.ROLE_FRAME),
                                    (program.text1, "Your name", pyatspi.ROLE_TEXT),
                                    (program.text2, "Lover's name", pyatspi.ROLE_TEXT),
                                    (program.calculate, "Calculate", pyatspi.ROLE_PUSH_BUTTON)):
            if check((fresh_name(control), control.getRole()) == (name, role),
                     f"expected {name!r}, {role}; a screen reader reads "
                     f"{fresh_name(control)!r}, {pyatspi.Role(control.getRole())} "
                     f"({control.getRoleName()})"):
                print(f"ok: {name}, {control.getRoleName()}")
        pictures = [child for child in program.window if child.getRole() == pyatspi.ROLE_IMAGE]
        check(len(pictures) == 2 and all(picture.description for picture in pictures),
              f"expected two described pictures, found {[p.description for p in pictures]}")
        changes = NameChanges(program.label1)

        shown = ""
        for index, ((first, second, how), expected) in enumerate(zip(CASES, results)):
            program.enter_names(first, second, KEYS)
            if index == 0:
                check_test_font(program)
            seen = len(changes.names)
            before = shown
            press_calculate(program, how)
            case = f"{first!r} and {second!r}, pressed by {how}"
            shown = new_result(program, case, before, expected)
            # A screen reader hears what Label1 shows, right or wrong.
            wait_until(f"a name-changed event from Label1 for {case}",
                       lambda: shown in changes.names[seen:])
            if shown == expected:
                print(f"ok: {case} -> {expected}")
        shown = check_pasted_line_break(program, shown)

        picture = output_path(f"{os.path.basename(program_path)}-{program.display.name}.png")
        program.screenshot(picture)
        print(f"window screenshot: {picture}")

        # The close key where the session has one: Alt+F4 on X11.
        how = CLOSE_KEY if CLOSE_KEY in program.display.close_ways else CLOSE_REQUEST
        if program.close(how):
            print(f"ok: closing the window by {how} ends the program with status 0")
    finally:
        program.stop()


if __name__ == "__main__":
    run(main)
