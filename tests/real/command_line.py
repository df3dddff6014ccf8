# SPDX-License-Identifier: GPL-2.0-or-later
"""The program takes no command line: started with Qt's own "-reverse -stylesheet FILE" it
never opens FILE, and its window looks and is laid out exactly as when started bare.

    command_line.py PROGRAM

The two windows are kept as window-bare.png and window-with-arguments.png in LOVE_TEST_OUTPUT.
"""

import os
import re
import sys
import tempfile

from checks import check, output_path, require, run
from desktop import CLOSE_KEY, RunningProgram
from traced import trace_lines, traced

# Would turn every widget red if Qt read it.
STYLESHEET = "* { background-color: #ff0000; color: #ff0000; border: 3px solid #ff0000; }\n"
FIRST_NAME = "Romeo"
SECOND_NAME = "Juliet"
OPEN = re.compile(r"(^|[^a-z_])(open|openat|openat2)\(")


def run_once(program_path, arguments, trace_path, picture_path):
    """Starts the program under strace, waits until its window has painted, and returns what
    it looked like and where its controls were."""
    program = RunningProgram(traced([program_path, *arguments], trace_path,
                                    "open,openat,openat2"))
    try:
        with open(f"/proc/{program.pid}/cmdline", "rb") as cmdline:
            given = cmdline.read().split(b"\0")[1:-1]
        require(given == [argument.encode() for argument in arguments],
                f"the program was started with {given}, not {arguments}")
        program.activate()
        layout = {name: program.relative_extents(control)
                  for name, control in (("Text1", program.text1), ("Text2", program.text2),
                                        ("Command1", program.calculate),
                                        ("Label1", program.label1))}
        # Text in both boxes shows which side they align to, and a result shows Label1's.
        picture, _ = program.show_still_result(FIRST_NAME, SECOND_NAME)
        program.screenshot(picture_path)
        program.close(CLOSE_KEY)
        return picture, layout
    finally:
        program.stop()


def main():
    program_path = sys.argv[1]
    with tempfile.TemporaryDirectory(prefix="love-command-line.") as scratch:
        stylesheet = os.path.join(scratch, "everything-red.qss")
        with open(stylesheet, "w") as file:
            file.write(STYLESHEET)

        bare_trace = os.path.join(scratch, "bare.strace")
        given_trace = os.path.join(scratch, "given.strace")
        bare_path = output_path("window-bare.png")
        given_path = output_path("window-with-arguments.png")
        bare_picture, bare_layout = run_once(program_path, [], bare_trace, bare_path)
        given_picture, given_layout = run_once(
            program_path, ["-reverse", "-stylesheet", stylesheet], given_trace, given_path)

        opens = [line for line in trace_lines(given_trace, program_path) if OPEN.search(line)]
        # The trace must have seen the program's own opens, or its silence would prove nothing.
        require(any("libQt6Widgets" in line for line in opens),
                "strace saw no open of the Qt libraries")
        opened = [line for line in opens if os.path.basename(stylesheet) in line]
        if check(not opened, "the program opened the stylesheet:\n" + "\n".join(opened)):
            print("ok: the stylesheet given on the command line is never opened")

    if check(given_layout == bare_layout,
             f"the layout changed with arguments: {given_layout} against {bare_layout}"):
        print(f"ok: Text1 is at x={given_layout['Text1'][0]} in the window in both runs, "
              "the layout is not mirrored")

    require(given_picture[:2] == bare_picture[:2],
            f"the window is {given_picture[:2]} with arguments, {bare_picture[:2]} without")
    width, height, bare = bare_picture
    given = given_picture[2]
    differing = sum(1 for i in range(0, len(bare), 3) if bare[i : i + 3] != given[i : i + 3])
    if check(differing == 0, f"{differing} pixels differ; see {bare_path} and {given_path}"):
        print(f"ok: the {width}x{height} window looks the same with and without arguments")


if __name__ == "__main__":
    run(main)
