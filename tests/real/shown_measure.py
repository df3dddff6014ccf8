# SPDX-License-Identifier: GPL-2.0-or-later
"""What Label1 must show for two names in a monospaced font, and how the real-window runs say
that their font check passed and that Label1 showed something else: the wrong-measure tests
look for both, in this order, in what a run prints (their PASS_REGULAR_EXPRESSION in
tests/CMakeLists.txt)."""

import struct

from checks import require

FONT_CHECKED = "ok: the name boxes draw"
WRONG_MEASURE = "wrong measure"


def shown_measure(first, second):
    """100 × w1 ÷ w2 in double precision, rounded to a 32-bit float, with at most seven
    significant digits and a '.' (the C locale's). Widths are character counts times the one
    advance, which cancels."""
    for name in (first, second):
        require(all(" " <= c <= "~" for c in name), f"{name!r} is not plain printable ASCII")
    require(second, "the second name must have a width")
    single = struct.unpack("<f", struct.pack("<f", 100 * len(first) / len(second)))[0]
    # Exponent notation is spelt as the locale likes; the cases keep clear of it.
    require(single == 0 or 1e-4 <= single < 1e7, f"{first!r} over {second!r} needs an exponent")
    return "%.7g" % single
