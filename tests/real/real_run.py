"""Runs the built program on the display and uses it as a person with a screen reader does:
types names with real key events, presses Calculate by pointer, keyboard and accessibility
action, reads the result from the accessibility tree, and closes the window.

    real_run.py PROGRAM EXPECTED_MEASURE OUTPUT_DIR
"""

import os
import subprocess
import sys

import pyatspi

from desktop import RunningProgram, check, fresh_name, run, text_of, wait_until

# (first name, second name, how Calculate is pressed, expected result or None for "as the
# program's own measure says"). Each result differs from the one before, so Label1 changes on
# every press; the swapped pair shows which box is the numerator.
CASES = [
    ("Romeo", "Romeo", "pointer", "100"),
    ("", "Juliet", "action", "0"),
    ("Romeo", "Juliet", "space", None),
    ("Juliet", "Romeo", "action", None),
    ("Wolfgang Amadeus", "Jo", "pointer", None),
]


def expected_results(helper):
    names = [name for first, second, _, _ in CASES for name in (first, second)]
    measured = subprocess.run([helper, *names], capture_output=True, text=True, check=True,
                              timeout=60).stdout.splitlines()
    check(len(measured) == len(CASES), f"the helper printed {measured}")
    results = [given or own for (_, _, _, given), own in zip(CASES, measured)]
    for (first, second, _, given), own in zip(CASES, measured):
        check(given is None or given == own,
              f"the program's measure gives {own!r} for {first!r}, {second!r}, not {given!r}")
    for before, after in zip(results, results[1:]):
        check(before != after, f"two presses in a row would both show {after!r}")
    return results


class NameChanges:
    """Collects Label1's accessible-name change events."""

    def __init__(self, label):
        self.label = label
        self.names = []
        pyatspi.Registry.registerEventListener(self._on_event,
                                               "object:property-change:accessible-name")

    def _on_event(self, event):
        if event.source == self.label:
            # Qt sends no new name with the event, so ask for it.
            new = event.any_data if isinstance(event.any_data, str) else fresh_name(event.source)
            self.names.append(new)


def enter_name(program, box, what, name):
    """Clears a focused text box and types into it through the keyboard."""
    program.wait_focused(box, what)
    program.key("ctrl+a", "BackSpace")
    program.type(name)
    wait_until(lambda: f"{what} to read {name!r} (it reads {text_of(box)!r})",
               lambda: text_of(box) == name)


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


def main():
    program_path, helper, output_dir = sys.argv[1:4]
    results = expected_results(helper)

    program = RunningProgram([program_path])
    try:
        program.activate()
        # Focus starts on Text1, before anything was clicked.
        program.wait_focused(program.text1, "Text1 at start")
        check(pyatspi.STATE_FOCUSED not in program.text2.getState().getStates(),
              "Text2 has focus at start too")
        check(fresh_name(program.label1) == "", "Label1 shows something before any press")
        # What a screen reader says of each control: its name and its role.
        for control, name, role in ((program.window, "Love calculator", "frame"),
                                    (program.text1, "Your name", "text"),
                                    (program.text2, "Lover's name", "text"),
                                    (program.calculate, "Calculate", "push button")):
            check((fresh_name(control), control.getRoleName()) == (name, role),
                  f"expected {name!r}, {role}; a screen reader reads "
                  f"{fresh_name(control)!r}, {control.getRoleName()}")
            print(f"ok: {name}, {role}")
        pictures = [child for child in program.window if child.getRole() == pyatspi.ROLE_IMAGE]
        check(len(pictures) == 2 and all(picture.description for picture in pictures),
              f"expected two described pictures, found {[p.description for p in pictures]}")
        changes = NameChanges(program.label1)

        for index, ((first, second, how, _), expected) in enumerate(zip(CASES, results)):
            if index > 0:
                program.click(program.text1)
            enter_name(program, program.text1, "Text1", first)
            program.key("Tab")
            enter_name(program, program.text2, "Text2", second)
            seen = len(changes.names)
            press_calculate(program, how)
            case = f"{first!r} and {second!r}, pressed by {how}"
            wait_until(lambda: f"Label1 to show {expected!r} for {case} "
                       f"(it shows {fresh_name(program.label1)!r})",
                       lambda: fresh_name(program.label1) == expected)
            wait_until(f"a name-changed event from Label1 for {case}",
                       lambda: expected in changes.names[seen:])
            print(f"ok: {case} -> {expected}")

        os.makedirs(output_dir, exist_ok=True)
        picture = os.path.join(output_dir, "window.png")
        program.screenshot(picture)
        print(f"window screenshot: {picture}")

        status = program.close_and_wait()
        check(status == 0, f"closing the window ended the program with status {status}")
        print("ok: closing the window ends the program with status 0")
    finally:
        program.stop()
    return 0


if __name__ == "__main__":
    run(main)
