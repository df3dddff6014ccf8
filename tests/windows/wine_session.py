# SPDX-License-Identifier: GPL-2.0-or-later
"""Wine for the Windows build's tests: one prefix made per test run, and a private copy of it for
each test, so that each has its own wineserver and registry. Runs in a session of
session/run-session, whose display Wine draws on.

    wine_session.py make FACE       makes the prefix $LOVE_WINE_PREFIX, FACE its message font
    wine_session.py remove          removes it
    wine_session.py run [--registry KEY\\NAME=DATA]... -- COMMAND [ARG...]
                                    runs COMMAND with a private copy of the prefix, whose
                                    registry is given the values first
    wine_session.py qtest PROGRAM [ARG...]
                                    runs a Qt Test program under Wine (within run), prints its
                                    report, and fails as the scripts' checks do (checks.py)

The prefix sees only the faces of $FONTCONFIG_FILE. Registry DATA is as a .reg file spells it
(dword:0000000a, hex:...), or else a string. Wine hands a Windows program no variable whose name
starts with QT_, only WINEQT_... as QT_...: run passes Qt's variables that way.
"""

import errno
import os
import shutil
import struct
import subprocess
import sys
import tempfile

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "real"))
from checks import check, require, run as run_checks  # noqa: E402

WINE_ENVIRONMENT = {
    # Without these the Mono and Gecko installers' dialogs block the prefix's set-up; without
    # the menu builder off, Wine writes the prefix's Start-menu entries and file types into the
    # desktop's menus in the home folder.
    "WINEDLLOVERRIDES": "mscoree,mshtml=;winemenubuilder.exe=d",
    "WINEDEBUG": "-all",
}
# Windows's message font is 9 points, at 96 dots per inch 12 pixels high.
MESSAGE_FONT_HEIGHT = -12
DESKTOP = "HKEY_CURRENT_USER\\Control Panel\\Desktop"


def wine_environment(prefix):
    environment = dict(os.environ, WINEPREFIX=prefix, **WINE_ENVIRONMENT)
    for name in [name for name in environment if name.startswith("QT_")]:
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
    if data.startswith(("dword:", "hex:", "hex(")):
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


def parse_registry(argument):
    path, separator, data = argument.partition("=")
    key, _, name = path.rpartition("\\")
    if not separator or not key or not name:
        raise SystemExit(f"not KEY\\NAME=DATA: {argument}")
    key = key.replace("HKCU\\", "HKEY_CURRENT_USER\\", 1).replace("HKLM\\",
                                                                 "HKEY_LOCAL_MACHINE\\", 1)
    return key, name, data


def make(face):
    prefix = os.environ["LOVE_WINE_PREFIX"]
    shutil.rmtree(prefix, ignore_errors=True)
    environment = wine_environment(prefix)
    subprocess.run(["wineboot", "--init"], env=environment, check=True)
    subprocess.run(["wineserver", "-w"], env=environment, check=True)
    set_registry(prefix, [
        (f"{DESKTOP}\\WindowMetrics", "MessageFont", log_font(face, MESSAGE_FONT_HEIGHT)),
        (DESKTOP, "LogPixels", "dword:00000060"),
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
    values = []
    while arguments and arguments[0] == "--registry":
        values.append(parse_registry(arguments[1]))
        arguments = arguments[2:]
    if not arguments or arguments[0] != "--" or len(arguments) < 2:
        print(__doc__, file=sys.stderr)
        return 2
    command = arguments[1:]
    template = os.path.abspath(os.environ["LOVE_WINE_PREFIX"])
    # Beside the template, on its file system, so that the links can be made.
    with tempfile.TemporaryDirectory(prefix="wine-test.", dir=os.path.dirname(template)) as folder:
        prefix = os.path.join(folder, "prefix")
        private_copy(template, prefix)
        environment = wine_environment(prefix)
        try:
            set_registry(prefix, values)
            return subprocess.run(command, env=environment).returncode
        finally:
            # Every process of this prefix, the wineserver last, ends with the test.
            subprocess.run(["wineserver", "-k"], env=environment, stderr=subprocess.DEVNULL)
            subprocess.run(["wineserver", "-w"], env=environment, stderr=subprocess.DEVNULL)


def qtest(program, arguments):
    def run_and_report():
        with tempfile.TemporaryDirectory(prefix="qtest.") as folder:
            report = os.path.join(folder, "report.txt")
            status = subprocess.run(
                ["wine", program, "-o", f"{windows_path(report)},txt", *arguments]).returncode
            require(os.path.exists(report), f"{program} wrote no report (status {status})")
            with open(report, encoding="utf-8", errors="replace") as text:
                sys.stdout.write(text.read())
        check(status == 0, f"{program} ended with status {status}")
    run_checks(run_and_report)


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
    if what == "qtest" and arguments:
        return qtest(arguments[0], arguments[1:])
    print(__doc__, file=sys.stderr)
    return 2


if __name__ == "__main__":
    sys.exit(main())
