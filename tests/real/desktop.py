"""The running program as a user and a screen reader meet it: its window on the X display,
real key and pointer events through XTEST (xdotool), and its accessibility tree (AT-SPI).

Runs under session/run-session --wm --a11y, with Debian's /usr/bin/python3 and python3-pyatspi.
Every wait polls with a time limit, so a slow machine only waits longer."""

import os
import subprocess
import sys
import time

import pyatspi
from gi.repository import GLib

WINDOW_TITLE = "Love calculator"
WAIT_SECONDS = float(os.environ.get("LOVE_TEST_WAIT", "20"))


class Failure(AssertionError):
    pass


def check(condition, message):
    if not condition:
        raise Failure(message)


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


def xdotool(*args):
    result = subprocess.run(["xdotool", *args], capture_output=True, text=True)
    check(result.returncode == 0, f"xdotool {' '.join(args)} failed: {result.stderr.strip()}")
    return result.stdout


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
    check(fields[0] == b"P6" and fields[3] == b"255", f"not a P6 picture: {fields}")
    width, height = int(fields[1]), int(fields[2])
    pixels = data[position + 1 : position + 1 + width * height * 3]
    check(len(pixels) == width * height * 3, "picture is cut short")
    return width, height, pixels


class RunningProgram:
    """One run of the program on the display, found by its window title."""

    def __init__(self, command, **popen_args):
        check(not self._windows(), f"a '{WINDOW_TITLE}' window is already on the display")
        self.process = subprocess.Popen(command, **popen_args)
        self.window = wait_until("the program's window in the accessibility tree",
                                 self._find_accessible_window)
        self.window_id = wait_until("the program's X window", self._find_x_window)
        self.pid = self.window.getApplication().get_process_id()

        texts = [child for child in self.window if child.getRole() == pyatspi.ROLE_TEXT]
        check(len(texts) == 2, f"expected two text boxes, found {len(texts)}")
        # Text1 is the upper one.
        self.text1, self.text2 = sorted(texts, key=lambda box: extents(box)[1])
        buttons = [child for child in self.window
                   if child.getRole() == pyatspi.ROLE_PUSH_BUTTON and child.name == "Calculate"]
        check(len(buttons) == 1, f"expected one 'Calculate' button, found {len(buttons)}")
        self.calculate = buttons[0]
        # Label1 is the one label that says nothing until the first result.
        blank_labels = [child for child in self.window
                        if child.getRole() == pyatspi.ROLE_LABEL and child.name == ""]
        check(len(blank_labels) == 1, f"expected one blank label, found {len(blank_labels)}")
        self.label1 = blank_labels[0]

    @staticmethod
    def _windows():
        result = subprocess.run(["xdotool", "search", "--name", f"^{WINDOW_TITLE}$"],
                                capture_output=True, text=True)
        return result.stdout.split()

    def _find_x_window(self):
        self._check_running()
        found = self._windows()
        check(len(found) <= 1, f"more than one '{WINDOW_TITLE}' window: {found}")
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
        check(self.process.poll() is None,
              f"the program ended early with status {self.process.returncode}")

    def activate(self):
        """Raises the window and gives it the keyboard, as clicking its title bar would."""
        xdotool("windowactivate", "--sync", self.window_id)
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

    def click(self, accessible):
        x, y, width, height = extents(accessible)
        # The server handles XTEST events in order, so the press lands where the move went.
        xdotool("mousemove", str(x + width // 2), str(y + height // 2), "click", "1")

    def key(self, *keys):
        xdotool("key", "--clearmodifiers", *keys)

    def type(self, text):
        if text:
            xdotool("type", "--clearmodifiers", "--delay", "20", text)

    def press_action(self, accessible):
        actions = accessible.queryAction()
        names = [actions.getName(i) for i in range(actions.nActions)]
        press = [i for i, name in enumerate(names) if name.lower() == "press"]
        check(press, f"no 'Press' action among {names}")
        check(actions.doAction(press[0]), "the 'Press' action was refused")

    def screenshot(self, path_or_format="ppm:-"):
        """The window's client area as X has it; returns the bytes when written to '-'."""
        result = subprocess.run(
            ["import", "-window", self.window_id, "-depth", "8", path_or_format],
            capture_output=True)
        check(result.returncode == 0, f"import failed: {result.stderr.decode().strip()}")
        return result.stdout

    def close_and_wait(self, timeout=WAIT_SECONDS):
        """Closes the window the way a user does, through the window manager, and returns the
        program's exit status."""
        self.activate()
        self.key("alt+F4")
        try:
            return self.process.wait(timeout)
        except subprocess.TimeoutExpired:
            raise Failure(f"the program still ran {timeout:g}s after its window was closed")

    def stop(self):
        if self.process.poll() is None:
            self.process.kill()
            self.process.wait()


def run(main):
    """Runs a test's main and exits with its status; a Failure ends the test with its reason."""
    try:
        sys.exit(main())
    except Failure as failure:
        print(f"FAIL: {failure}", file=sys.stderr)
        sys.exit(1)
