# SPDX-License-Identifier: GPL-2.0-or-later
"""What a screen reader gets from the running program over the accessibility bus: Label1 is
labelled by the prompt "Your love measure is", both pictures have a short name besides their
description, the credit line is plain text, and each press of Calculate announces Label1's new
name exactly once, also when the measure is the same as before.

    screen_reader.py PROGRAM
"""

import sys

import pyatspi

from checks import check, run
from desktop import (ACCESSIBLE_TEXT, CLOSE_REQUEST, NameChanges, RunningProgram, fresh_name,
                     pump, text_of, wait_until)

PROMPT = "Your love measure is"
CREDIT = "Made by Olwentharis"


def labels(program):
    return [child for child in program.window if child.getRole() == pyatspi.ROLE_LABEL]


def check_labelled_by_prompt(program):
    relations = program.label1.getRelationSet()
    labelled_by = [relation.getTarget(i) for relation in relations
                   if relation.getRelationType() == pyatspi.RELATION_LABELLED_BY
                   for i in range(relation.getNTargets())]
    names = [fresh_name(target) for target in labelled_by]
    if not check(names == [PROMPT], f"Label1 is labelled by {names}, not by {PROMPT!r}"):
        return
    prompt = labelled_by[0]
    label_for = [relation.getTarget(i) for relation in prompt.getRelationSet()
                 if relation.getRelationType() == pyatspi.RELATION_LABEL_FOR
                 for i in range(relation.getNTargets())]
    if all([check(prompt.getRole() == pyatspi.ROLE_LABEL,
                  f"the prompt is a {prompt.getRoleName()}"),
            check(label_for == [program.label1],
                  "the prompt does not say that it labels Label1")]):
        print(f"ok: Label1 is labelled by {PROMPT!r}")


def check_pictures(program):
    pictures = [child for child in program.window if child.getRole() == pyatspi.ROLE_IMAGE]
    check(len(pictures) == 2, f"expected two pictures, found {len(pictures)}")
    for picture in pictures:
        name, description = fresh_name(picture), picture.description
        if all([check(name and description,
                      f"a picture is named {name!r}, described {description!r}"),
                check(name != description and len(name.split()) <= 4,
                      f"the picture's name {name!r} is not a short name beside "
                      f"{description!r}")]):
            print(f"ok: picture {name!r}, described as {description!r}")


def check_credit_line(program):
    credit = [label for label in labels(program) if fresh_name(label) == CREDIT]
    if not check(len(credit) == 1, f"expected one label {CREDIT!r}, found {len(credit)}"):
        return
    line = credit[0]
    interfaces = set(line.get_interfaces())
    plain = [check("Hypertext" not in interfaces and "Hyperlink" not in interfaces,
                   f"the credit line offers {sorted(interfaces)}"),
             check(not line.getRelationSet(), "the credit line is related to another control")]
    if "Text" in interfaces:
        attributes = line.queryText().getDefaultAttributes()
        plain += [check(text_of(line) == CREDIT, f"the credit line's text is {text_of(line)!r}"),
                  check("underline:single" not in attributes,
                        f"the credit line is underlined: {attributes}")]
    if all(plain):
        print(f"ok: the credit line {CREDIT!r} is plain text")


def press_and_count(program, changes, what):
    """Presses Calculate and returns how many name changes it announced. The reply to a call
    that the program answers after the click shows that all it sent for the click is here."""
    before = changes.count
    program.press_action(program.calculate)
    wait_until(f"a name-changed event from Label1 for {what}",
               lambda: changes.count > before)
    for _ in range(3):
        fresh_name(program.label1)
        program.window.clearCache()
        program.window.getChildCount()
        pump()
    return changes.count - before


def main():
    program_path = sys.argv[1]
    program = RunningProgram([program_path])
    try:
        program.activate()
        check(fresh_name(program.label1) == "", "Label1 has a name before any press")
        check_labelled_by_prompt(program)
        check_pictures(program)
        check_credit_line(program)

        changes = NameChanges(program.label1)
        presses = [("Romeo", "Juliet", "a first measure"),
                   ("Romeo", "Juliet", "the same measure again"),
                   ("Romeo", "Juliet", "the same measure a third time"),
                   ("Juliet", "Romeo", "a new measure")]
        shown = []
        for first, second, what in presses:
            program.enter_names(first, second, ACCESSIBLE_TEXT)
            count = press_and_count(program, changes, what)
            shown.append(fresh_name(program.label1))
            if check(count == 1,
                     f"{what} ({shown[-1]!r}) announced {count} name changes, not one"):
                print(f"ok: {what}, {shown[-1]!r}, is announced once")
        check(shown[0] == shown[1] == shown[2] != shown[3] and shown[0],
              f"the measures shown were {shown}")

        # No key: LeakSanitizer checks this run, and a key held by Qt's accessibility bridge
        # when the program ends would be reported (see desktop.X11.close_key).
        if program.close(CLOSE_REQUEST):
            print("ok: closed by the window manager, the program ends with status 0")
    finally:
        program.stop()


if __name__ == "__main__":
    run(main)
