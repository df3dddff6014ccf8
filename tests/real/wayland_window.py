# SPDX-License-Identifier: GPL-2.0-or-later
"""The program as a native Wayland client on sway, at the output scale its session runs at:
what the compositor learns of its window (title, app_id, decorations, buffer scale and size),
how it looks next to the same window on X11, the message for an empty second name, a
100 000-character name pasted through the Wayland clipboard, and the close request.

    wayland_window.py PROGRAM RESOURCES_DIR SCALE

The X11 window it is compared with comes first, from a test of its own in an X11 session (the
CTest fixture the Wayland tests require), with the program at QT_SCALE_FACTOR=SCALE:

    wayland_window.py --x11-reference PROGRAM RESOURCES_DIR SCALE

That run also reads the window's WM_CLASS, and leaves the scene's picture and Label1's text
in LOVE_TEST_OUTPUT (x11-window.png, x11-window-2x.png at scale 2), where the Wayland run
finds them beside its own wayland-window.png.
"""

import configparser
import glob
import os
import re
import sys
import tempfile
import time

import pyatspi

from checks import check, output_path, require, run
from desktop import (CLIPBOARD, CLOSE_KEY, CLOSE_REQUEST, KEYS, WINDOW_TITLE, RunningProgram,
                     Wayland, current_display, fresh_name, read_ppm, states, tool, wait_until)

# The client area the window description gives, in logical pixels (8475 x 9495 twips).
CLIENT_SIZE = (565, 633)
FIRST_NAME, SECOND_NAME = "Romeo", "Juliet"
# Letters of several widths, accents that UTF-8 spells in two bytes, and spaces.
LONG_NAME = ("Amélie Søren Zoë Wolfgang " * 4000)[:100_000]


def desktop_entry(resources):
    """The desktop file's path and its [Desktop Entry] fields."""
    found = glob.glob(os.path.join(resources, "*.desktop"))
    require(len(found) == 1, f"expected one desktop file in {resources}, found {found}")
    entry = configparser.ConfigParser(interpolation=None)
    entry.optionxform = str
    entry.read(found[0], encoding="utf-8")
    return found[0], entry["Desktop Entry"]


def write_png(picture, path):
    width, height, pixels = picture
    tool(["convert", "ppm:-", path], input=b"P6\n%d %d\n255\n" % (width, height) + pixels)


def read_png(path):
    return read_ppm(tool(["convert", path, "-depth", "8", "ppm:-"]))


def x11_paths(scale):
    """Where the X11 run leaves its picture and Label1's text for the Wayland run."""
    picture = output_path(f"x11-window{scale_suffix(scale)}.png")
    return picture, picture[:-len(".png")] + "-label1.txt"


def scale_suffix(scale):
    return "" if scale == 1 else f"-{scale}x"


def x11_reference(program_path, resources, scale):
    """Runs in the X11 session: the scene's picture, and the window class a dock matches."""
    picture_path, result_path = x11_paths(scale)
    for path in (picture_path, result_path):
        if os.path.exists(path):
            os.remove(path)
    program = RunningProgram([program_path])
    try:
        picture, result = program.show_still_result(FIRST_NAME, SECOND_NAME)
        _, fields = desktop_entry(resources)
        classes = program.display.strings(program.window_id, "WM_CLASS")
        if check(len(classes) == 2, f"WM_CLASS is {classes}") and \
                check(fields.get("StartupWMClass") == classes[1],
                      f"the desktop entry's StartupWMClass is {fields.get('StartupWMClass')!r}, "
                      f"the window's class {classes[1]!r}"):
            print(f"ok: on X11 the window's class {classes[1]!r} is the desktop entry's "
                  "StartupWMClass")
        write_png(picture, picture_path)
        with open(result_path, "w") as file:
            file.write(result)
        print(f"X11 screenshot: {picture_path}")
        program.close(CLOSE_KEY)
    finally:
        program.stop()


def read_x11_reference(program_path, scale):
    """The X11 run's picture and Label1's text, made from this build of the program."""
    picture_path, result_path = x11_paths(scale)
    require(os.path.exists(picture_path) and os.path.exists(result_path),
            f"no X11 picture {picture_path}: its test runs first, as a fixture")
    require(os.path.getmtime(picture_path) >= os.path.getmtime(program_path),
            f"the X11 picture {picture_path} is older than the program")
    with open(result_path) as file:
        return read_png(picture_path), file.read()


# A line of the log: "[time]  -> interface@id.message(arguments)" for a request, without the arrow
# for an event. Newer libwayland writes the object as interface#id and names the event queue
# before the arrow: "[time] {Default Queue}  -> interface#id.message(arguments)".
PROTOCOL_MESSAGE = re.compile(
    r"^\[\s*[\d.]+\]\s+(?:\{[^}]*\}\s+)?(?:-> )?(\w+)[@#](\d+)\.(\w+)\((.*)\)$")


def first_toplevel(log):
    """What the program's first toplevel told the compositor and heard from it, from the
    client's protocol log (WAYLAND_DEBUG=client). Each buffer attached to it is listed with the
    size it is shown at: its own divided by the buffer scale, or a viewport's destination, by
    which Qt draws at a fractional scale's resolution where the compositor offers one."""
    xdg_surfaces, buffers = {}, {}
    toplevel = surface = decoration = viewport = destination = None
    found = {"title": None, "app_id": None, "decoration": None, "scale": 1, "attached": [],
             "children": 0}
    for line in log.splitlines():
        match = PROTOCOL_MESSAGE.match(line)
        if not match:
            continue
        interface, number, message, arguments = match.groups()
        ids = re.findall(r"[@#](\d+)", arguments)
        if message == "get_xdg_surface":
            xdg_surfaces[ids[0]] = ids[1]
        elif message == "get_toplevel" and toplevel is None:
            toplevel, surface = ids[0], xdg_surfaces[number]
        elif message == "create_buffer":
            sizes = [int(value) for value in re.findall(r"(?<![@#\w])\d+", arguments)]
            buffers[ids[0]] = (sizes[1], sizes[2])  # offset, width, height, stride, format
        elif message == "get_toplevel_decoration" and ids[1] == toplevel:
            decoration = ids[0]
        elif message == "get_viewport" and surface is not None and ids[1] == surface:
            viewport = ids[0]
        elif interface == "wp_viewport" and number == viewport and message == "set_destination":
            # -1, -1 takes the destination away.
            destination = tuple(int(value) for value in arguments.split(","))
            destination = None if destination == (-1, -1) else destination
        elif interface == "xdg_toplevel" and number == toplevel and message in ("set_title",
                                                                                "set_app_id"):
            found[message[4:]] = arguments.strip('"')
        elif interface == "xdg_toplevel" and message == "set_parent" and ids == [toplevel]:
            found["children"] += 1
        elif interface == "zxdg_toplevel_decoration_v1" and number == decoration \
                and message == "configure":
            found["decoration"] = int(arguments)
        elif interface == "wl_surface" and number == surface:
            if message == "set_buffer_scale":
                found["scale"] = int(arguments)
            elif message == "attach" and ids:
                size = buffers.get(ids[0])
                shown = destination or (size and (size[0] // found["scale"],
                                                  size[1] // found["scale"]))
                found["attached"].append((shown, size))
            elif message == "destroy":
                surface = None
    return found


def picture_boxes(pixels, row_length, box):
    """The rectangle of bright pixels inside box (x, y, width, height) of an RGB picture."""
    x0, y0, width, height = box
    columns, rows = [], []
    for y in range(y0, y0 + height):
        start = (y * row_length + x0) * 3
        row = pixels[start:start + width * 3]
        bright = [x for x in range(width) if max(row[3 * x:3 * x + 3]) >= 128]
        if bright:
            rows.append(y - y0)
            columns += (bright[0], bright[-1])
    require(rows, f"nothing bright in {box}")
    return (min(columns), rows[0], max(columns), rows[-1])


def check_pictures(program, picture, resources, scale):
    """Each picture fills its control at the output's scale: its bright shapes span the
    picture file's, times the scale, away from the labels drawn over it."""
    width, height, pixels = picture
    pictures = [child for child in program.window if child.getRole() == pyatspi.ROLE_IMAGE]
    labels = [program.relative_extents(child) for child in program.window
              if child.getRole() == pyatspi.ROLE_LABEL]
    files = glob.glob(os.path.join(resources, "pictures", "*.jpg"))
    check(len(pictures) == 2, f"expected two pictures, found {len(pictures)}")
    for control in pictures:
        x, y, control_width, control_height = program.relative_extents(control)
        # Only the rows above the first label that overlaps the picture.
        shown_height = min([control_height] + [top - y for left, top, w, h in labels
                                               if top > y and top < y + control_height
                                               and left < x + control_width and left + w > x])
        sources = []
        for path in files:
            source = read_ppm(tool(["convert", path, "-depth", "8", "ppm:-"]))
            if source[:2] == (control_width, control_height):
                sources.append((path, source))
        if not check(len(sources) == 1,
                     f"no one picture file of {control_width}x{control_height}"):
            continue
        path, (source_width, _, source_pixels) = sources[0]
        expected = [scale * edge for edge in
                    picture_boxes(source_pixels, source_width,
                                  (0, 0, control_width, shown_height))]
        drawn = picture_boxes(pixels, width, (scale * x, scale * y, scale * control_width,
                                              scale * shown_height))
        # Smooth scaling moves an edge by up to one device pixel either way.
        if check(all(abs(a - b) <= scale for a, b in zip(drawn, expected)),
                 f"{os.path.basename(path)} is drawn over {drawn} of its control, "
                 f"not {expected} (device pixels)"):
            print(f"ok: {os.path.basename(path)} fills its {control_width}x{control_height} "
                  f"control at scale {scale}")


def compare_with_x11(picture, reference, wayland_path, x11_path):
    if not check(picture[:2] == reference[:2],
                 f"the Wayland client area is {picture[:2]} pixels, on X11 {reference[:2]}"):
        return
    width, _, pixels = picture
    other = reference[2]
    differing = [i // 3 for i in range(0, len(pixels), 3) if pixels[i:i + 3] != other[i:i + 3]]
    xs = [i % width for i in differing]
    ys = [i // width for i in differing]
    where = f", within x {min(xs)}-{max(xs)}, y {min(ys)}-{max(ys)}" if differing else ""
    if check(not differing, f"{len(differing)} pixels differ from X11{where}; see "
             f"{wayland_path} and {x11_path}"):
        print(f"ok: the {width}x{picture[1]} client area is the X11 window's, pixel for pixel")


def message_windows(display, program):
    return [view for view in display.views()
            if view.get("pid") == program.process.pid and str(view["id"]) != program.window_id]


def told_compositor(log_path):
    with open(log_path) as log:
        return first_toplevel(log.read())


def check_empty_second_name(display, program, app_id, log_path):
    """An empty Text2 brings up a message in a window of its own, a child of the main one, and
    Label1 keeps what it showed."""
    shown = fresh_name(program.label1)
    program.click(program.text2)
    program.enter_name(program.text2, "", KEYS)
    program.click(program.calculate)
    views = wait_until("a message window", lambda: message_windows(display, program))
    view = views[0]
    right = [check(len(views) == 1, f"{len(views)} message windows"),
             check((view["name"], view["app_id"]) == (WINDOW_TITLE, app_id),
                   f"the message window is {view['name']!r}, app_id {view['app_id']!r}")]
    wait_until("the message window to have the keyboard",
               lambda: any(v["focused"] for v in message_windows(display, program)))
    right.append(check(told_compositor(log_path)["children"] == 1,
                       "the message window is not made a child of the main window"))
    application = program.window.getApplication()
    dialogs = wait_until("the message in the accessibility tree", lambda: [
        window for window in application
        if window is not None and window.getRole() in (pyatspi.ROLE_ALERT, pyatspi.ROLE_DIALOG)])
    texts = [child.name for child in pyatspi.findAllDescendants(
        dialogs[0], lambda node: node.getRole() == pyatspi.ROLE_LABEL) if child.name]
    right += [check(texts, "the message says nothing"),
              check(fresh_name(program.label1) == shown,
                    f"Label1 changed from {shown!r} to {fresh_name(program.label1)!r}")]
    if all(right):
        print(f"ok: an empty second name brings up {texts[0]!r} in a child window; Label1 "
              f"keeps {shown!r}")
    program.key("Return")
    wait_until("the message window to close", lambda: not message_windows(display, program))
    wait_until("the main window to be active again",
               lambda: pyatspi.STATE_ACTIVE in states(program.window))


def check_long_paste(display, program):
    """A 100 000-character name pasted through the clipboard stays whole and counts to its
    last character."""
    program.enter_names(LONG_NAME, LONG_NAME, CLIPBOARD)
    program.type("!")
    program.wait_holding(program.text2, "Text2", LONG_NAME + "!")
    print(f"ok: a {len(LONG_NAME)}-character name pasted into both boxes is kept whole")
    program.key("Tab")
    program.wait_focused(program.calculate, "Calculate")
    program.key("space")
    # The '!' makes the second name a little wider: a measure just below 100.
    wait_until(lambda: f"a measure just below 100 in Label1 (it shows "
               f"{fresh_name(program.label1)!r})",
               lambda: re.fullmatch(r"99\.9\d*", fresh_name(program.label1)))
    shown = fresh_name(program.label1)
    program.click(program.text2)
    program.key("End", "BackSpace")
    program.wait_holding(program.text2, "Text2", LONG_NAME)
    program.click(program.calculate)
    wait_until("100 in Label1 for two equal names", lambda: fresh_name(program.label1) == "100")
    print(f"ok: the pasted name against itself and a '!' more shows {shown}, against itself "
          "100")


def check_window(display, program, app_id, log_path, scale):
    """What the compositor learns of the window, and what the program told it."""
    view = display.view(program.window_id)
    if all([check((view["name"], view["app_id"], view["shell"]) ==
                  (WINDOW_TITLE, app_id, "xdg_shell"),
                  f"the window is {view['name']!r}, app_id {view['app_id']!r}, shell "
                  f"{view['shell']!r}"),
            check(view["pid"] == program.process.pid, "the window is not the program's")]):
        print(f"ok: a native window {WINDOW_TITLE!r}, app_id {app_id!r}, the desktop file's")
    client = display.client_rect(program.window_id)
    check(client[2:] == CLIENT_SIZE, f"the client area is {client[2:]}, not {CLIENT_SIZE}")

    told = told_compositor(log_path)
    check((told["title"], told["app_id"]) == (WINDOW_TITLE, app_id),
          f"the program named its window {told['title']!r}, {told['app_id']!r}")
    device_size = (scale * CLIENT_SIZE[0], scale * CLIENT_SIZE[1])
    # 2 is server_side in xdg-decoration: sway draws the title bar and frame.
    if all([check(told["decoration"] == 2,
                  f"decoration mode {told['decoration']}, not the compositor's"),
            check(told["attached"] and all(attached == (CLIENT_SIZE, device_size)
                                           for attached in told["attached"]),
                  "buffers attached as (shown at, size): "
                  f"{sorted(set(told['attached']), key=str)}, not {(CLIENT_SIZE, device_size)}")]):
        print(f"ok: server-side decorations, {device_size[0]}x{device_size[1]} buffers shown "
              f"at {CLIENT_SIZE[0]}x{CLIENT_SIZE[1]}")
    return device_size


def main(program_path, resources, scale):
    started = time.monotonic()
    display = current_display()
    require(isinstance(display, Wayland), "not in a Wayland session")
    scales = [output["scale"] for output in display.outputs()]
    require(scales == [scale], f"the outputs' scales are {scales}, not [{scale}]")
    reference, x11_result = read_x11_reference(program_path, scale)
    desktop_file, _ = desktop_entry(resources)
    app_id = os.path.basename(desktop_file)[:-len(".desktop")]

    with tempfile.TemporaryDirectory(prefix="love-wayland.") as scratch:
        log_path = os.path.join(scratch, "client.log")
        with open(log_path, "w") as log:
            program = RunningProgram([program_path], stderr=log,
                                     env=dict(os.environ, WAYLAND_DEBUG="client"))
        try:
            picture, result = program.show_still_result(FIRST_NAME, SECOND_NAME)
            picture_path = output_path(f"wayland-window{scale_suffix(scale)}.png")
            write_png(picture, picture_path)
            print(f"Wayland screenshot: {picture_path}")

            device_size = check_window(display, program, app_id, log_path, scale)
            if check(picture[:2] == device_size,
                     f"the compositor's picture is {picture[:2]}, not {device_size}"):
                check_pictures(program, picture, resources, scale)

            check(result == x11_result, f"Label1 shows {result!r}, on X11 {x11_result!r}")
            compare_with_x11(picture, reference, picture_path, x11_paths(scale)[0])

            check_empty_second_name(display, program, app_id, log_path)
            check_long_paste(display, program)

            if all([program.close(CLOSE_REQUEST),
                    check(not display.windows(WINDOW_TITLE),
                          "a window stayed after the program ended")]):
                print("ok: the close request ends the program with status 0")
        finally:
            program.stop()
            # What the program said besides the protocol, such as a sanitizer's report.
            with open(log_path) as log:
                said = [line for line in log if not line.startswith("[")]
            sys.stderr.writelines(said)
    print(f"Wayland run at scale {scale}: {time.monotonic() - started:.1f}s")


if __name__ == "__main__":
    if sys.argv[1] == "--x11-reference":
        program_path, resources, scale = sys.argv[2:5]
        run(lambda: x11_reference(program_path, resources, int(scale)))
    else:
        program_path, resources, scale = sys.argv[1:4]
        run(lambda: main(program_path, resources, int(scale)))
