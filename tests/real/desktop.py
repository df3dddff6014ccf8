# SPDX-License-Identifier: GPL-2.0-or-later
"""The running program as a user and a screen reader meet it: its window on the display, real
key and pointer events, and its accessibility tree (AT-SPI).

Runs under session/run-session --a11y, with Debian's /usr/bin/python3 and python3-pyatspi, on
either display system the session offers: on X11 (with --wm) input goes through XTEST
(xdotool), pictures come from the X server (ImageMagick's import), the clipboard from xclip
and the close request from wmctrl, all through x11.py; on Wayland (sway) keys come from a
virtual keyboard (wtype), the pointer is sway's seat cursor, pictures come from the compositor
(grim) and the clipboard from wl-copy. Every wait polls with a time limit, so a slow machine
only waits longer. Every xclip, swaymsg, wtype, grim and wl-copy call of the tests is made
here, and every X11 tool's call in x11.py. What goes wrong here (a wait that times out, a tool
that fails, a control that is not there) ends the test, which cannot go on after it (see
checks.py)."""

import contextlib
import json
import os
import subprocess
import time

import pyatspi
from gi.repository import GLib

import x11
from checks import Failure, check, require
from x11 import tool

WINDOW_TITLE = "Love calculator"
WAIT_SECONDS = float(os.environ.get("LOVE_TEST_WAIT", "20"))

# How a name goes into a text box: typed with real key events, pasted from the clipboard with
# Ctrl+V, or set through the accessibility text interface, as assistive tools do.
KEYS, CLIPBOARD, ACCESSIBLE_TEXT = "keys", "the clipboard", "the accessibility text interface"
# How a user closes the window: the window manager's close request (its close box sends it), or
# the close key on the active window.
CLOSE_REQUEST, CLOSE_KEY = "the window manager's close request", "the close key"


def pump():
    """Delivers what the accessibility bus has sent us (events, replies)."""
    context = GLib.MainContext.default()
    while context.iteration(False):
        pass


def wait_until(what, probe, timeout=WAIT_SECONDS):
    """Polls probe() until it returns something true, and returns that. `what` may be a
    function, so that the message tells the state at the time of failing."""
    deadline = time.monotonic() + timeout
    last_error = None
    while True:
        pump()
        try:
            value = probe()
            if value:
                return value
        except GLib.Error as error:  # the object went away or is not there yet
            last_error = error
        if time.monotonic() >= deadline:
            detail = f" (last error: {last_error})" if last_error else ""
            what = what() if callable(what) else what
            raise Failure(f"timed out after {timeout:g}s waiting for {what}{detail}")
        time.sleep(0.05)


@contextlib.contextmanager
def offered_on_clipboard(text, offer_command, read_command):
    """Offers text on the clipboard through a tool that holds it in the foreground, for the time
    of the with block. Until the tool has taken the selection, reading it gives something else
    or fails, so the block starts only once read_command gives the text back."""
    offer = subprocess.Popen(offer_command, stdin=subprocess.PIPE, stdout=subprocess.DEVNULL)
    try:
        offer.stdin.write(text.encode())
        offer.stdin.close()
        wait_until("the clipboard to offer the text", lambda: subprocess.run(
            read_command, capture_output=True).stdout == text.encode())
        yield
    finally:
        offer.kill()
        offer.wait()


class X11(x11.X11):
    """An X server with a window manager (x11.py), and its clipboard."""

    close_ways = (CLOSE_REQUEST, CLOSE_KEY)

    def client_origin(self, window, accessible):
        # Accessibility reports screen coordinates on X11.
        return extents(accessible)[:2]

    def clipboard(self, text):
        """Offers text on the clipboard for the time of the with block."""
        return offered_on_clipboard(
            text, ["xclip", "-quiet", "-selection", "clipboard", "-target", "UTF8_STRING"],
            ["xclip", "-out", "-selection", "clipboard", "-target", "UTF8_STRING"])


class Wayland:
    """A sway session: windows are sway's container ids, positions are in the layout's logical
    pixels, and a client learns no position of its own, so AT-SPI reports places inside the
    window."""

    name = "wayland"
    # This sway binds no keys: its close key would send the close request anyway.
    close_ways = (CLOSE_REQUEST,)
    # Every run of wtype brings a keyboard with a keymap of its own; a pause before the first
    # key gives the client time to take that keymap.
    KEYMAP_SETTLE_MS = "150"

    def swaymsg(self, *args):
        return tool(["swaymsg", *args], text=True)

    def command(self, command):
        self.swaymsg("--", command)

    def tree(self):
        return json.loads(self.swaymsg("--raw", "-t", "get_tree"))

    def outputs(self):
        return json.loads(self.swaymsg("--raw", "-t", "get_outputs"))

    def views(self):
        """Every window on the screen, as sway's tree nodes."""
        found = []

        def walk(node):
            if node.get("shell"):
                found.append(node)
            for child in node.get("nodes", []) + node.get("floating_nodes", []):
                walk(child)

        walk(self.tree())
        return found

    def view(self, window):
        found = [view for view in self.views() if str(view["id"]) == str(window)]
        require(len(found) == 1, f"sway has no window {window}")
        return found[0]

    def client_rect(self, window):
        """The window's client area in the layout: (x, y, width, height)."""
        view = self.view(window)
        rect, inner = view["rect"], view["window_rect"]
        return (rect["x"] + inner["x"], rect["y"] + inner["y"], inner["width"],
                inner["height"])

    def windows(self, title):
        return [str(view["id"]) for view in self.views() if view.get("name") == title]

    def activate(self, window):
        self.command(f"[con_id={window}] focus")

    def client_origin(self, window, accessible):
        return self.client_rect(window)[:2]

    def click_at(self, x, y):
        self.command(f"seat seat0 cursor set {x} {y}")
        self.command("seat seat0 cursor press button1")
        self.command("seat seat0 cursor release button1")

    def park_pointer(self, window):
        """Moves the pointer to the layout's corner, off the window (sway centres floating
        windows), so that nothing shows hover and no cursor is drawn over the window."""
        view = self.view(window)
        top = view["rect"]["y"] - view["deco_rect"]["height"]
        require(view["rect"]["x"] > 0 and top > 0, f"window {window} covers the corner")
        self.command("seat seat0 cursor set 0 0")

    @staticmethod
    def _key_arguments(combination):
        *modifiers, key = combination.split("+")
        names = {"super": "logo"}
        modifiers = [names.get(modifier, modifier) for modifier in modifiers]
        arguments = [argument for modifier in modifiers for argument in ("-M", modifier)]
        arguments += ["-k", key]
        arguments += [argument for modifier in reversed(modifiers)
                      for argument in ("-m", modifier)]
        return arguments

    def key(self, *keys):
        arguments = [argument for combination in keys
                     for argument in self._key_arguments(combination)]
        tool(["wtype", "-s", self.KEYMAP_SETTLE_MS, *arguments])

    def type(self, text):
        # From standard input, so that no text is read as an option.
        tool(["wtype", "-s", self.KEYMAP_SETTLE_MS, "-d", "20", "-"], "wtype",
             input=text.encode())

    def screenshot(self, window, path_or_format):
        self.park_pointer(window)
        x, y, width, height = self.client_rect(window)
        if path_or_format == "ppm:-":
            target = ["-t", "ppm", "-"]
        else:
            target = ["-t", "png", path_or_format]
        return tool(["grim", "-g", f"{x},{y} {width}x{height}", *target])

    def request_close(self, window):
        # What a close box or the compositor's close key sends: xdg_toplevel.close.
        self.command(f"[con_id={window}] kill")

    def close_key(self, window):
        raise Failure("this sway session binds no close key")

    def clipboard(self, text):
        """Offers text on the clipboard for the time of the with block."""
        return offered_on_clipboard(
            text, ["wl-copy", "--foreground", "--type", "text/plain;charset=utf-8"],
            ["wl-paste", "--no-newline"])


def current_display():
    """The display system of the session this runs in."""
    return Wayland() if os.environ.get("WAYLAND_DISPLAY") else X11()


def states(accessible):
    return set(accessible.getState().getStates())


def extents(accessible):
    """Screen rectangle (x, y, width, height)."""
    box = accessible.queryComponent().getExtents(pyatspi.DESKTOP_COORDS)
    return (box.x, box.y, box.width, box.height)


def fresh_name(accessible):
    """The accessible name as the program has it now, not as last cached here."""
    accessible.clearCache()
    return accessible.name


def text_of(accessible):
    accessible.clearCache()
    return accessible.queryText().getText(0, -1)


def read_ppm(data):
    """Width, height and RGB bytes of a binary PPM (P6, maxval 255)."""
    fields = []
    position = 0
    while len(fields) < 4:
        while data[position : position + 1].isspace():
            position += 1
        if data[position : position + 1] == b"#":
            position = data.index(b"\n", position)
            continue
        end = position
        while not data[end : end + 1].isspace():
            end += 1
        fields.append(data[position:end])
        position = end
    require(fields[0] == b"P6" and fields[3] == b"255", f"not a P6 picture: {fields}")
    width, height = int(fields[1]), int(fields[2])
    pixels = data[position + 1 : position + 1 + width * height * 3]
    require(len(pixels) == width * height * 3, "picture is cut short")
    return width, height, pixels


class NameChanges:
    """The names a control announces, one for each accessible-name change event, from now on."""

    def __init__(self, accessible):
        self.accessible = accessible
        self.names = []
        pyatspi.Registry.registerEventListener(self._on_event,
                                               "object:property-change:accessible-name")

    @property
    def count(self):
        return len(self.names)

    def _on_event(self, event):
        if event.source == self.accessible:
            # Qt sends no new name with the event, so ask for it.
            new = event.any_data if isinstance(event.any_data, str) else fresh_name(event.source)
            self.names.append(new)


class RunningProgram:
    """One run of the program on the display, found by its window title."""

    def __init__(self, command, **popen_args):
        self.display = current_display()
        require(not self._windows(), f"a '{WINDOW_TITLE}' window is already on the display")
        self.process = subprocess.Popen(command, **popen_args)
        self.window = wait_until("the program's window in the accessibility tree",
                                 self._find_accessible_window)
        self.window_id = wait_until(f"the program's window on {self.display.name}",
                                    self._find_display_window)
        self.pid = self.window.getApplication().get_process_id()

        texts = [child for child in self.window if child.getRole() == pyatspi.ROLE_TEXT]
        require(len(texts) == 2, f"expected two text boxes, found {len(texts)}")
        # Text1 is the upper one.
        self.text1, self.text2 = sorted(texts, key=lambda box: extents(box)[1])
        buttons = [child for child in self.window
                   if child.getRole() == pyatspi.ROLE_PUSH_BUTTON and child.name == "Calculate"]
        require(len(buttons) == 1, f"expected one 'Calculate' button, found {len(buttons)}")
        self.calculate = buttons[0]
        # Label1 is the one label that says nothing until the first result.
        blank_labels = [child for child in self.window
                        if child.getRole() == pyatspi.ROLE_LABEL and child.name == ""]
        require(len(blank_labels) == 1, f"expected one blank label, found {len(blank_labels)}")
        self.label1 = blank_labels[0]

    def _windows(self):
        return self.display.windows(WINDOW_TITLE)

    def _find_display_window(self):
        self._check_running()
        found = self._windows()
        require(len(found) <= 1, f"more than one '{WINDOW_TITLE}' window: {found}")
        return found[0] if found else None

    def _find_accessible_window(self):
        self._check_running()
        desktop = pyatspi.Registry.getDesktop(0)
        for application in desktop:
            if application is None:
                continue
            for window in application:
                if window is not None and window.name == WINDOW_TITLE:
                    return window
        return None

    def _check_running(self):
        require(self.process.poll() is None,
              f"the program ended early with status {self.process.returncode}")

    def activate(self):
        """Raises the window and gives it the keyboard, as clicking its title bar would."""
        self.display.activate(self.window_id)
        wait_until("the window to become active",
                   lambda: pyatspi.STATE_ACTIVE in states(self.window))

    def window_origin(self):
        return extents(self.window)[:2]

    def relative_extents(self, accessible):
        """The control's rectangle inside the window."""
        x, y, width, height = extents(accessible)
        origin_x, origin_y = self.window_origin()
        return (x - origin_x, y - origin_y, width, height)

    def wait_focused(self, accessible, what):
        wait_until(f"focus on {what}", lambda: pyatspi.STATE_FOCUSED in states(accessible))

    def wait_holding(self, box, what, text):
        """Waits until a text box holds exactly the text; a failed wait tells what it holds
        (its length, for a long text)."""
        def holds():
            held = text_of(box)
            return repr(held) if len(held) <= 80 else f"{len(held)} characters"
        shown = repr(text) if len(text) <= 80 else f"{len(text)} characters"
        wait_until(lambda: f"{what} to hold {shown} (it holds {holds()})",
                   lambda: text_of(box) == text)

    def box_name(self, box):
        return "Text1" if box == self.text1 else "Text2"

    def enter_name(self, box, name, how=KEYS):
        """Puts name in place of what a text box holds and waits until it holds it. With keys
        or the clipboard the box must have the focus, or be about to get it: all it holds is
        selected, then typed over (or deleted, for no name) or pasted over."""
        what = self.box_name(box)
        if how == ACCESSIBLE_TEXT:
            box.queryEditableText().setTextContents(name)
        elif how == KEYS:
            self.wait_focused(box, what)
            self.key("ctrl+a", "BackSpace")
            self.type(name)
        elif how == CLIPBOARD:
            self.wait_focused(box, what)
            with self.display.clipboard(name):
                self.key("ctrl+a", "ctrl+v")
                self.wait_holding(box, what, name)
        else:
            raise ValueError(how)
        self.wait_holding(box, what, name)

    def enter_names(self, first, second, how=KEYS):
        """Enters both names as a user does, in one way for both or in a pair of ways, one for
        each: in Text1, clicked unless it has the focus, then in Text2, reached with Tab. The
        accessibility text interface needs no focus."""
        first_how, second_how = (how, how) if isinstance(how, str) else how
        by_focus = first_how != ACCESSIBLE_TEXT
        if by_focus != (second_how != ACCESSIBLE_TEXT):
            raise ValueError("the accessibility text interface enters both names or neither")
        if by_focus and pyatspi.STATE_FOCUSED not in states(self.text1):
            self.click(self.text1)
        self.enter_name(self.text1, first, first_how)
        if by_focus:
            self.key("Tab")
        self.enter_name(self.text2, second, second_how)

    def show_still_result(self, first, second):
        """Types two names into the window as it starts, presses Calculate with Space and waits
        for a result. Focus stays on the button, so no caret blinks, and the pointer is moved
        off the window: every pixel holds still. Returns the settled picture (as
        settled_screenshot gives it) and Label1's text."""
        self.activate()
        self.wait_focused(self.text1, "Text1 at start")
        self.enter_names(first, second, KEYS)
        self.key("Tab")
        self.wait_focused(self.calculate, "Calculate")
        self.key("space")
        result = wait_until("a result in Label1", lambda: fresh_name(self.label1))
        self.park_pointer()
        return self.settled_screenshot(), result

    def click(self, accessible):
        """A real pointer click in the middle of the control."""
        x, y, width, height = self.relative_extents(accessible)
        origin_x, origin_y = self.display.client_origin(self.window_id, self.window)
        self.display.click_at(origin_x + x + width // 2, origin_y + y + height // 2)

    def park_pointer(self):
        self.display.park_pointer(self.window_id)

    def key(self, *keys):
        self.display.key(*keys)

    def type(self, text):
        if text:
            self.display.type(text)

    def press_action(self, accessible):
        actions = accessible.queryAction()
        names = [actions.getName(i) for i in range(actions.nActions)]
        press = [i for i, name in enumerate(names) if name.lower() == "press"]
        require(press, f"no 'Press' action among {names}")
        require(actions.doAction(press[0]), "the 'Press' action was refused")

    def screenshot(self, path_or_format="ppm:-"):
        """The window's client area as the display server has it: PNG to a path, or the bytes
        of a PPM when written to 'ppm:-'. On Wayland the pointer is moved off the window
        first."""
        return self.display.screenshot(self.window_id, path_or_format)

    def settled_screenshot(self):
        """The client area as (width, height, RGB bytes), once two pictures in a row are the
        same and not of one colour."""
        previous = None

        def settled():
            nonlocal previous
            picture = read_ppm(self.screenshot())
            same = picture == previous and len(set(picture[2][::3])) > 1
            previous = picture
            if not same:
                time.sleep(0.1)
            return same

        wait_until("the window to paint and settle", settled)
        return previous

    def close(self, how, timeout=WAIT_SECONDS):
        """Closes the window as a user does, by the window manager's close request or by the
        close key on the active window, and checks that the program then ends with status 0;
        returns whether it did."""
        if how == CLOSE_KEY:
            self.activate()
            self.display.close_key(self.window_id)
        elif how == CLOSE_REQUEST:
            self.display.request_close(self.window_id)
        else:
            raise ValueError(how)
        try:
            status = self.process.wait(timeout)
        except subprocess.TimeoutExpired:
            raise Failure(f"the program still ran {timeout:g}s after closing its window by {how}")
        return check(status == 0,
                     f"closing the window by {how} ended the program with status {status}")

    def stop(self):
        if self.process.poll() is None:
            self.process.kill()
            self.process.wait()
