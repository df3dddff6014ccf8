# SPDX-License-Identifier: GPL-2.0-or-later
"""Runs the real-window test against a build of the program with a deliberately wrong measure,
and passes only if that test fails because of the measure: it must have got as far as checking
that its own font is in use, and then have reported a wrong measure in Label1. Any other way
of failing (no window, no font, a crash) or passing fails this test.

    fails_on_wrong_measure.py COMMAND [ARG...]
"""

import subprocess
import sys

from real_run import FONT_CHECKED, WRONG_MEASURE


def main():
    command = sys.argv[1:]
    if not command:
        print(__doc__, file=sys.stderr)
        return 2
    result = subprocess.run(command, stdout=subprocess.PIPE, stderr=subprocess.STDOUT, text=True)
    print(result.stdout, end="")
    lines = result.stdout.splitlines()
    if result.returncode == 0:
        print("FAIL: the real-window test passed against a wrong measure", file=sys.stderr)
        return 1
    if not any(line.startswith(FONT_CHECKED) for line in lines):
        print("FAIL: the real-window test failed before it checked its font", file=sys.stderr)
        return 1
    reasons = [line for line in lines if line.startswith(f"FAIL: {WRONG_MEASURE}: ")]
    if not reasons:
        print(f"FAIL: the real-window test failed (status {result.returncode}), but not on the "
              "measure", file=sys.stderr)
        return 1
    print(f"ok: the real-window test caught the wrong measure ({reasons[0][len('FAIL: '):]})")
    return 0


if __name__ == "__main__":
    sys.exit(main())
