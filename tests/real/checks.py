# SPDX-License-Identifier: GPL-2.0-or-later
"""How a test script reports what it found wrong, the same way in every script: each failed
check is kept and the test goes on, so one run shows every fault; at the end they are all
listed, one "FAIL: " line each, and the script exits with status 1. A failure the test cannot
go on after (no window, a tool that failed, a file that is not there) ends it at once, listed
after the ones found before it.

    from checks import check, require, run

    def main():
        picture = require(read_picture(), "no picture")  # nothing to look at without it
        check(picture.width == 565, f"the picture is {picture.width} pixels wide")

    run(main)

A test's files, the pictures kept for looking at and the folders it works in, go below the one
folder LOVE_TEST_OUTPUT names (the build's test-output): output_path(name), fresh_folder(name).
"""

import os
import shutil
import sys


class Failure(Exception):
    """A failed check after which the test cannot go on."""


failures = []


def check(condition, message):
    """Keeps message as a failure unless condition holds; returns condition, so that a check
    can guard what only makes sense when it passed."""
    if not condition:
        failures.append(message)
    return condition


def require(condition, message):
    """Ends the test with message as its last failure unless condition holds; returns
    condition."""
    if not condition:
        raise Failure(message)
    return condition


def output_path(name):
    """Where the test keeps the file `name`, below LOVE_TEST_OUTPUT."""
    top = os.environ.get("LOVE_TEST_OUTPUT")
    require(top, "LOVE_TEST_OUTPUT names no folder for the test's files")
    os.makedirs(top, exist_ok=True)
    return os.path.join(top, name)


def fresh_folder(name):
    """The folder `name` below LOVE_TEST_OUTPUT, empty, for what one run of the test makes."""
    folder = output_path(name)
    shutil.rmtree(folder, ignore_errors=True)
    os.makedirs(folder)
    return folder


def run(main):
    """Runs a test's main, lists every failure and exits with status 1 if there was one."""
    try:
        main()
    except Failure as failure:
        failures.append(str(failure))
    finally:
        # Also when main raised something else: what was found before is not lost.
        for failure in failures:
            print(f"FAIL: {failure}")
        sys.stdout.flush()
    sys.exit(1 if failures else 0)
