"""What a screen reader gets from the running program over the accessibility bus: Label1 is
labelled by the prompt "Your love measure is", both pictures have a short name besides their
description, the credit line is plain text, and each press of Calculate announces Label1's new
name exactly once, also when the measure is the same as before.

    screen_reader.py PROGRAM
"""

import ctypes
import subprocess
import sys

import pyatspi

from desktop import (WAIT_SECONDS, Failure, RunningProgram, check, fresh_name, pump, run, text_of,
                     wait_until)

PROMPT = "Your love measure is"
CREDIT = "Made by Olwentharis"


class NameChanges:
    """Counts Label1's accessible-name change events."""

    def __init__(self, label):
        self.label = label
        self.count = 0
        pyatspi.Registry.registerEventListener(self._on_event,
                                               "object:property-change:accessible-name")

    def _on_event(self, event):
        if event.source == self.label:
            self.count += 1


class _ClientMessage(ctypes.Structure):
    _fields_ = [("type", ctypes.c_int), ("serial", ctypes.c_ulong), ("send_event", ctypes.c_int),
                ("display", ctypes.c_void_p), ("window", ctypes.c_ulong),
                ("message_type", ctypes.c_ulong), ("format", ctypes.c_int),
                ("data", ctypes.c_long * 5)]


class _Event(ctypes.Union):
    _fields_ = [("xclient", _ClientMessage), ("padding", ctypes.c_long * 24)]


def close_by_window_manager(program):
    """Asks the window manager to close the window, as its close box does, and checks that the
    program then ends well. No key is involved: Qt's accessibility bridge holds each key event
    until the accessibility registry answers, and a key still held when the program ends (the
    Alt of Alt+F4) is never freed, which LeakSanitizer would report as the program's."""
    x11 = ctypes.cdll.LoadLibrary("libX11.so.6")
    x11.XOpenDisplay.restype = ctypes.c_void_p
    x11.XOpenDisplay.argtypes = [ctypes.c_char_p]
    x11.XInternAtom.restype = ctypes.c_ulong
    x11.XInternAtom.argtypes = [ctypes.c_void_p, ctypes.c_char_p, ctypes.c_int]
    x11.XDefaultRootWindow.restype = ctypes.c_ulong
    x11.XDefaultRootWindow.argtypes = [ctypes.c_void_p]
    x11.XSendEvent.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_int, ctypes.c_long,
                               ctypes.c_void_p]
    x11.XFlush.argtypes = [ctypes.c_void_p]
    x11.XCloseDisplay.argtypes = [ctypes.c_void_p]
    display = x11.XOpenDisplay(None)
    check(display, "cannot open the X display")
    try:
        event = _Event()
        event.xclient.type = 33  # ClientMessage
        event.xclient.window = int(program.window_id)
        event.xclient.message_type = x11.XInternAtom(display, b"_NET_CLOSE_WINDOW", 0)
        event.xclient.format = 32
        event.xclient.data[1] = 2  # asked for by a tool, not by an application
        substructure_redirect_and_notify = (1 << 20) | (1 << 19)
        check(x11.XSendEvent(display, x11.XDefaultRootWindow(display), 0,
                             substructure_redirect_and_notify, ctypes.byref(event)),
              "the close request was not sent")
        x11.XFlush(display)
    finally:
        x11.XCloseDisplay(display)
    try:
        status = program.process.wait(WAIT_SECONDS)
    except subprocess.TimeoutExpired:
        raise Failure(f"the program still ran {WAIT_SECONDS:g}s after its window was closed")
    check(status == 0, f"closing the window ended the program with status {status}")


def labels(program):
    return [child for child in program.window if child.getRole() == pyatspi.ROLE_LABEL]


def check_labelled_by_prompt(program):
    relations = program.label1.getRelationSet()
    labelled_by = [relation.getTarget(i) for relation in relations
                   if relation.getRelationType() == pyatspi.RELATION_LABELLED_BY
                   for i in range(relation.getNTargets())]
    names = [fresh_name(target) for target in labelled_by]
    check(names == [PROMPT], f"Label1 is labelled by {names}, not by {PROMPT!r}")
    prompt = labelled_by[0]
    check(prompt.getRole() == pyatspi.ROLE_LABEL, f"the prompt is a {prompt.getRoleName()}")
    label_for = [relation.getTarget(i) for relation in prompt.getRelationSet()
                 if relation.getRelationType() == pyatspi.RELATION_LABEL_FOR
                 for i in range(relation.getNTargets())]
    check(label_for == [program.label1], "the prompt does not say that it labels Label1")
    print(f"ok: Label1 is labelled by {PROMPT!r}")


def check_pictures(program):
    pictures = [child for child in program.window if child.getRole() == pyatspi.ROLE_IMAGE]
    check(len(pictures) == 2, f"expected two pictures, found {len(pictures)}")
    for picture in pictures:
        name, description = fresh_name(picture), picture.description
        check(name and description, f"a picture is named {name!r}, described {description!r}")
        check(name != description and len(name.split()) <= 4,
              f"the picture's name {name!r} is not a short name beside {description!r}")
        print(f"ok: picture {name!r}, described as {description!r}")


def check_credit_line(program):
    credit = [label for label in labels(program) if fresh_name(label) == CREDIT]
    check(len(credit) == 1, f"expected one label {CREDIT!r}, found {len(credit)}")
    line = credit[0]
    interfaces = set(line.get_interfaces())
    check("Hypertext" not in interfaces and "Hyperlink" not in interfaces,
          f"the credit line offers {sorted(interfaces)}")
    check(not line.getRelationSet(), "the credit line is related to another control")
    if "Text" in interfaces:
        check(text_of(line) == CREDIT, f"the credit line's text is {text_of(line)!r}")
        attributes = line.queryText().getDefaultAttributes()
        check("underline:single" not in attributes, f"the credit line is underlined: {attributes}")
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


def enter_names(program, first, second):
    for box, what, name in ((program.text1, "Text1", first), (program.text2, "Text2", second)):
        box.queryEditableText().setTextContents(name)
        program.wait_holding(box, what, name)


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
            enter_names(program, first, second)
            count = press_and_count(program, changes, what)
            shown.append(fresh_name(program.label1))
            check(count == 1, f"{what} ({shown[-1]!r}) announced {count} name changes, not one")
            print(f"ok: {what}, {shown[-1]!r}, is announced once")
        check(shown[0] == shown[1] == shown[2] != shown[3] and shown[0],
              f"the measures shown were {shown}")

        close_by_window_manager(program)
        print("ok: closed by the window manager, the program ends with status 0")
    finally:
        program.stop()
    return 0


if __name__ == "__main__":
    run(main)
