# SPDX-License-Identifier: GPL-2.0-or-later
"""Wine for the Windows build's tests: one prefix made per test run, and a private copy of it for
each test, so that each has its own wineserver and registry. Runs in a session of
session/run-session, whose display Wine draws on.

    wine_session.py make FACE       makes the prefix $LOVE_WINE_PREFIX, FACE its message font
    wine_session.py remove          removes it
    wine_session.py run -- COMMAND [ARG...]
                                    runs COMMAND with a private copy of the prefix; a Windows
                                    program (PROGRAM.exe) is a Qt Test program, run under Wine:
                                    its report is printed, and it fails as the scripts' checks
                                    do (checks.py)

The prefix sees only the faces of $FONTCONFIG_FILE. Wine hands a Windows program no variable
whose name starts with QT_, only WINEQT_... as QT_...: run passes Qt's variables that way, but
for QT_SCALE_FACTOR, which it sets as Windows does, through the prefix's DPI (LogPixels), and
leaves to COMMAND as it is. A script run so sets registry values of its own with
set_registry(os.environ["WINEPREFIX"], values): DATA as a .reg file spells it (dword:0000000a,
hex:...), "-" to remove the value, or else a string.
"""

import errno
import os
import shutil
import struct
import subprocess
import sys
import tempfile

from checks import check, require, run as run_checks

WINE_ENVIRONMENT = {
    # Without these the Mono and Gecko installers' dialogs block the prefix's set-up; without
    # the menu builder off, Wine writes the prefix's Start-menu entries and file types into the
    # desktop's menus in the home folder.
    "WINEDLLOVERRIDES": "mscoree,mshtml=;winemenubuilder.exe=d",
    "WINEDEBUG": "-all",
}
# Windows's message font is 9 points, at 96 dots per inch 12 pixels high.
MESSAGE_FONT_HEIGHT = -12
DOTS_PER_INCH = 96
DESKTOP = "HKEY_CURRENT_USER\\Control Panel\\Desktop"


def wine_environment(prefix):
    environment = dict(os.environ, WINEPREFIX=prefix, **WINE_ENVIRONMENT)
    for name in [name for name in environment if name.startswith("QT_")]:
        if name != "QT_SCALE_FACTOR":
            environment["WINE" + name] = environment.pop(name)
    return environment


def windows_path(path):
    # The prefix's drive Z: is the Unix root.
    return "Z:" + os.path.abspath(path).replace("/", "\\")


def log_font(face, height):
    """A LOGFONTW: height, width, escapement, orientation, weight, then italic, underline,
    strike-out, character set (DEFAULT_CHARSET), precisions, quality and pitch, and the face."""
    name = face.encode("utf-16-le").ljust(64, b"\0")
    return struct.pack("<5l8B", height, 0, 0, 0, 400, 0, 0, 0, 1, 0, 0, 0, 0) + name[:64]


def reg_data(data):
    if isinstance(data, bytes):
        return "hex:" + ",".join(f"{byte:02x}" for byte in data)
    if data == "-" or data.startswith(("dword:", "hex:", "hex(")):
        return data
    return '"' + data.replace("\\", "\\\\").replace('"', '\\"') + '"'


def set_registry(prefix, values):
    """Writes (key, name, data) values into the prefix's registry and waits until its
    wineserver has ended, so that the next one starts with them."""
    if not values:
        return
    lines = ["REGEDIT4", ""]
    for key, name, data in values:
        lines += [f"[{key}]", f'"{name}"={reg_data(data)}', ""]
    environment = wine_environment(prefix)
    with tempfile.TemporaryDirectory() as folder:
        reg_file = os.path.join(folder, "values.reg")
        with open(reg_file, "w", encoding="ascii", newline="\r\n") as out:
            out.write("\n".join(lines) + "\n")
        subprocess.run(["wine", "reg", "import", windows_path(reg_file)], env=environment,
                       check=True, stdout=subprocess.DEVNULL)
    subprocess.run(["wineserver", "-w"], env=environment, check=True)


def make(face):
    prefix = os.environ["LOVE_WINE_PREFIX"]
    shutil.rmtree(prefix, ignore_errors=True)
    environment = wine_environment(prefix)
    subprocess.run(["wineboot", "--init"], env=environment, check=True)
    subprocess.run(["wineserver", "-w"], env=environment, check=True)
    set_registry(prefix, [
        (f"{DESKTOP}\\WindowMetrics", "MessageFont", log_font(face, MESSAGE_FONT_HEIGHT)),
        (DESKTOP, "LogPixels", f"dword:{DOTS_PER_INCH:08x}"),
    ])
    print(f"made the Wine prefix {prefix}, its message font {face}")
    return 0


def remove():
    shutil.rmtree(os.environ["LOVE_WINE_PREFIX"], ignore_errors=True)
    return 0


def private_copy(template, target):
    """The prefix for one test: its files hard links to the template's, which Wine only reads,
    but the registry files, which its wineserver rewrites, copies. Where the target is on a
    file system that cannot link them (another than the template's, or one without hard links),
    it copies them all."""
    linking = True

    def link_or_copy(source, destination):
        nonlocal linking
        if linking and not source.endswith(".reg"):
            try:
                os.link(source, destination)
                return
            except OSError as error:
                if error.errno not in (errno.EXDEV, errno.EPERM, errno.EMLINK, errno.ENOTSUP):
                    raise
                linking = False
        shutil.copy2(source, destination)
    shutil.copytree(template, target, symlinks=True, copy_function=link_or_copy)


def run(arguments):
    if len(arguments) < 2 or arguments[0] != "--":
        print(__doc__, file=sys.stderr)
        return 2
    command = arguments[1:]
    template = os.path.abspath(os.environ["LOVE_WINE_PREFIX"])
    values = []
    scale = os.environ.get("QT_SCALE_FACTOR")
    if scale:
        dots = round(DOTS_PER_INCH * float(scale))
        values.append((DESKTOP, "LogPixels", f"dword:{dots:08x}"))
    # Beside the template, on its file system, so that the links can be made.
    with tempfile.TemporaryDirectory(prefix="wine-test.", dir=os.path.dirname(template)) as folder:
        prefix = os.path.join(folder, "prefix")
        private_copy(template, prefix)
        environment = wine_environment(prefix)
        try:
            set_registry(prefix, values)
            if command[0].endswith(".exe"):
                return qtest(command[0], command[1:], environment)
            return subprocess.run(command, env=environment).returncode
        finally:
            # Every process of this prefix, the wineserver last, ends with the test.
            subprocess.run(["wineserver", "-k"], env=environment, stderr=subprocess.DEVNULL)
            subprocess.run(["wineserver", "-w"], env=environment, stderr=subprocess.DEVNULL)


def qtest(program, arguments, environment):
    """Wine hands a Windows program's standard output to a pipe empty: the report comes from
    a file (-o FILE,txt)."""
    def run_and_report():
        with tempfile.TemporaryDirectory(prefix="qtest.") as folder:
            report = os.path.join(folder, "report.txt")
            status = subprocess.run(
                ["wine", program, "-o", f"{windows_path(report)},txt", *arguments],
                env=environment).returncode
            require(os.path.exists(report), f"{program} wrote no report (status {status})")
            with open(report, encoding="utf-8", errors="replace") as text:
                sys.stdout.write(text.read())
        check(status == 0, f"{program} ended with status {status}")
    try:
        run_checks(run_and_report)
    except SystemExit as status:
        return status.code


def main():
    if len(sys.argv) < 2:
        print(__doc__, file=sys.stderr)
        return 2
    what, arguments = sys.argv[1], sys.argv[2:]
    if what == "make" and len(arguments) == 1:
        return make(arguments[0])
    if what == "remove" and not arguments:
        return remove()
    if what == "run":
        return run(arguments)
    print(__doc__, file=sys.stderr)
    return 2


if __name__ == "__main__":
    sys.exit(main())
