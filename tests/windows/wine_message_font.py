# SPDX-License-Identifier: GPL-2.0-or-later
"""The names measured in the desktop's message font, as Windows resolves it: with the prefix's
own default message font (the test removes the tests' monospaced one from the registry) and an
unrelated face installed whose family sorts before every other, the measure Label1 shows is the
one the names' widths from GDI give. The oracle knows nothing of Qt: a plain Win32 program
(gdi_text_extent.exe) asks GDI for the face the message font maps to and measures each name in
it with GetTextExtentPoint32.

    wine_message_font.py GDI_PROGRAM PROGRAM FACE_FILE FAMILY

FACE_FILE, a face of FAMILY, is copied into the prefix's Fonts folder before anything starts.
Runs under wine_session.py run, in a session of session/run-session; what it keeps goes into
LOVE_TEST_OUTPUT/wine-message-font.
"""

import collections
import os
import shutil
import struct
import subprocess
import sys
import tempfile

from checks import check, fresh_folder, require, run
from wine_real_run import (LABEL1, TEXT1, TEXT2, press_calculate, read_label1, read_number,
                           started, wait_until, wait_until_still)
from wine_session import DESKTOP, set_registry, windows_path

# Pairs whose measures differ from one to the next, so that Label1 changes on every press; in a
# face other than the message font's their widths give other measures (checked below).
PAIRS = [("Romeo", "Juliet"), ("Tony Wave", "Yvonne"), ("Tim", "Mozart")]
# The tests' own message font, which this test must not be measuring in.
TEST_FACE = "DejaVu Sans Mono"


def gdi_report(gdi_program, texts, face=None):
    """What gdi_text_extent.exe reports: the message font's face and height, the face GDI
    resolves, and each text's width."""
    with tempfile.TemporaryDirectory(prefix="gdi.") as folder:
        report = os.path.join(folder, "report.txt")
        asked = ["--face", face] if face else []
        status = subprocess.run(["wine", gdi_program, windows_path(report), *asked, *texts]
                                ).returncode
        require(status == 0 and os.path.exists(report),
                f"{os.path.basename(gdi_program)} ended with status {status}")
        with open(report, encoding="utf-8") as lines:
            records = [line.rstrip("\n").split("\t") for line in lines]
    found = {"widths": {}}
    for record in records:
        if record[0] == "width":
            found["widths"][record[2]] = int(record[1])
        else:
            found[record[0]] = record[1:]
    return found


def read_measure(program, index):
    """Label1 read by OCR at three enlargements of the same picture, and what two of the
    readings agree on (None where they all differ): a reading that one enlargement gets wrong
    is outvoted. Returns the agreed reading, every reading, and Label1's pixels."""
    first_reading, picture = read_label1(program, index)
    stem = os.path.join(program.output_dir, f"label1-{index}")
    readings = [first_reading] + [read_number(stem, percent) for percent in (200, 300)]
    reading, votes = collections.Counter(readings).most_common(1)[0]
    return (reading if votes >= 2 else None), readings, picture


def measure(widths, first, second):
    """100 × w1 ÷ w2 in double precision, rounded to a 32-bit float, shown with at most seven
    significant digits in the C locale."""
    single = struct.unpack("<f", struct.pack("<f", 100 * widths[first] / widths[second]))[0]
    return "%.7g" % single


def main():
    gdi_program, program_path, face_file, family = sys.argv[1:5]
    output_dir = fresh_folder("wine-message-font")
    # The prefix's own message font, not the tests' monospaced one.
    set_registry(os.environ["WINEPREFIX"], [(f"{DESKTOP}\\WindowMetrics", "MessageFont", "-")])
    fonts = os.path.join(os.environ["WINEPREFIX"], "drive_c", "windows", "Fonts")
    os.makedirs(fonts, exist_ok=True)
    shutil.copy(face_file, fonts)
    texts = sorted({name for pair in PAIRS for name in pair})

    desktop = gdi_report(gdi_program, texts)
    message_face, height = desktop["message-font"]
    resolved = desktop["resolved"][0]
    print(f"the message font: {message_face!r} at height {height}, which GDI draws in "
          f"{resolved!r}; widths {desktop['widths']}")
    require(message_face != TEST_FACE, f"the message font is still the tests' {TEST_FACE!r}")
    require(resolved.lower() != family.lower(),
            f"GDI maps the message font to the unrelated face {family!r}")
    # The unrelated face is installed, and its widths tell the two faces apart.
    unrelated = gdi_report(gdi_program, texts, family)
    require(unrelated["resolved"][0].lower() == family.lower(),
            f"the prefix has no {family!r} after its installation (GDI gives "
            f"{unrelated['resolved'][0]!r})")
    expected = [measure(desktop["widths"], *pair) for pair in PAIRS]
    other = [measure(unrelated["widths"], *pair) for pair in PAIRS]
    require(all(a != b for a, b in zip(expected, other)),
            f"the pairs measure alike in {resolved!r} and {family!r}: {expected}, {other}")

    with started(program_path, output_dir) as program:
        before = program.picture(LABEL1).data
        for index, ((first, second), in_message_font) in enumerate(zip(PAIRS, expected)):
            program.type_into(TEXT1, first)
            program.type_into(TEXT2, second)
            press_calculate(program, "pointer")
            case = f"{first!r} and {second!r}"
            wait_until(f"Label1 to change for {case}",
                       lambda: program.picture(LABEL1).data != before)
            wait_until_still(f"Label1 to settle for {case}",
                             lambda: program.picture(LABEL1).data)
            shown, readings, before = read_measure(program, index)
            if check(shown == in_message_font,
                     f"Label1 shows {shown!r} for {case} (read as {readings}), not "
                     f"{in_message_font!r} from GDI's widths in {resolved!r} (in {family!r} it "
                     f"would be {other[index]!r})"):
                print(f"ok: {case} -> {shown}, as GDI's widths in {resolved!r} give "
                      f"(read as {readings})")
        program.keep_window()


if __name__ == "__main__":
    run(main)
