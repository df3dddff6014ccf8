# SPDX-License-Identifier: GPL-2.0-or-later
"""The private copy of the Wine prefix that each Windows test runs in (wine_session.py): its
files hard links to the template's, its registry files copies that the test's wineserver may
rewrite; and where no link can be made (the copy on another file system than the template, a
tmpfs /tmp, where link() fails with EXDEV), copies of every file, the same tree.

usage: check_private_copy.py
"""

import errno
import os
import subprocess
import sys
import tempfile

import wine_session
from checks import check, fresh_folder, require, run

here = os.path.dirname(os.path.abspath(__file__))

# A small prefix: the registry files at its top, Windows files below, a link Wine makes for a
# drive, an empty folder.
FILES = {
    "system.reg": b"WINE REGISTRY Version 2\n[Machine]\n",
    "user.reg": b"WINE REGISTRY Version 2\n[Software]\n",
    "drive_c/windows/system32/kernel32.dll": b"MZ kernel32",
    "drive_c/windows/system32/user32.dll": b"MZ user32",
    "drive_c/windows/win.ini": b"[windows]\r\n",
}
LINKS = {"dosdevices/z:": "/"}
EMPTY = ["drive_c/users/Public"]


def make_template(folder):
    for name, data in FILES.items():
        path = os.path.join(folder, name)
        os.makedirs(os.path.dirname(path), exist_ok=True)
        with open(path, "wb") as out:
            out.write(data)
    for name, target in LINKS.items():
        path = os.path.join(folder, name)
        os.makedirs(os.path.dirname(path), exist_ok=True)
        os.symlink(target, path)
    for name in EMPTY:
        os.makedirs(os.path.join(folder, name))


def tree(folder):
    """{relative path: ("file", bytes) | ("link", target) | ("folder", None)}"""
    found = {}
    for top, folders, files in os.walk(folder):
        for name in folders + files:
            path = os.path.join(top, name)
            key = os.path.relpath(path, folder)
            if os.path.islink(path):
                found[key] = ("link", os.readlink(path))
            elif os.path.isdir(path):
                found[key] = ("folder", None)
            else:
                with open(path, "rb") as text:
                    found[key] = ("file", text.read())
    return found


def shares_inode(first, second):
    return os.stat(first).st_ino == os.stat(second).st_ino


def copy_once(work, name, link):
    """Makes a template in WORK/NAME and its private copy, with os.link replaced by LINK."""
    template = os.path.join(work, name, "template")
    target = os.path.join(work, name, "copy")
    make_template(template)
    real_link = os.link
    os.link = link
    try:
        wine_session.private_copy(template, target)
    finally:
        os.link = real_link
    return template, target


def check_copy(label, template, target, linked):
    expected = tree(template)
    got = tree(target)
    check(got == expected, f"{label}: the copy's tree differs from the template's: "
          f"missing {sorted(set(expected) - set(got))}, extra {sorted(set(got) - set(expected))}, "
          f"other {sorted(k for k in expected if k in got and got[k] != expected[k])}")
    for name in FILES:
        source, copy = os.path.join(template, name), os.path.join(target, name)
        if not os.path.exists(copy):
            continue
        should_link = linked and not name.endswith(".reg")
        check(shares_inode(source, copy) == should_link,
              f"{label}: {name} is {'a link to' if shares_inode(source, copy) else 'a copy of'} "
              f"the template's, expected {'a link' if should_link else 'a copy'}")
    # A registry file the test's wineserver rewrites leaves the template as it was.
    with open(os.path.join(target, "user.reg"), "ab") as out:
        out.write(b"[Changed]\n")
    with open(os.path.join(template, "user.reg"), "rb") as text:
        check(text.read() == FILES["user.reg"],
              f"{label}: writing the copy's user.reg changed the template's")


def main():
    work = fresh_folder("wine-private-copy")
    calls = []

    def cross_device(source, destination):
        calls.append(source)
        raise OSError(errno.EXDEV, os.strerror(errno.EXDEV), source, None, destination)

    def denied(source, destination):
        raise OSError(errno.EACCES, os.strerror(errno.EACCES), source, None, destination)

    template, target = copy_once(work, "same-file-system", os.link)
    check_copy("on the template's file system", template, target, linked=True)

    template, target = copy_once(work, "other-file-system", cross_device)
    check_copy("on another file system", template, target, linked=False)
    # Once a link has failed so, the others are not tried.
    check(len(calls) == 1, f"on another file system: link() tried {len(calls)} times, not once")

    # Any other failure to link is the test's fault to see, not to hide behind a copy.
    try:
        copy_once(work, "link-refused", denied)
        check(False, "a link refused with EACCES was not reported")
    except Exception as error:  # shutil.copytree gathers the files' errors into one
        check("Permission denied" in str(error),
              f"a link refused with EACCES reported as {error!r}")

    # What a test runs in: the copy made beside the template, whatever TMPDIR names, so that its
    # files can be links; gone when the test ends.
    template = os.path.join(work, "run", "prefix")
    make_template(template)
    show = ("import os, sys; prefix = os.environ['WINEPREFIX']; print(prefix); "
            "print(os.stat(os.path.join(prefix, 'drive_c/windows/win.ini')).st_ino)")
    with tempfile.TemporaryDirectory() as elsewhere:
        result = subprocess.run(
            [sys.executable, os.path.join(here, "wine_session.py"), "run", "--",
             sys.executable, "-c", show], capture_output=True, text=True,
            env=dict(os.environ, LOVE_WINE_PREFIX=template, TMPDIR=elsewhere))
    require(result.returncode == 0, f"wine_session.py run failed: {result.stderr.strip()}")
    prefix, inode = result.stdout.split()
    check(os.path.dirname(os.path.dirname(prefix)) == os.path.dirname(template),
          f"the test's prefix {prefix} is not beside the template {template}")
    check(int(inode) == os.stat(os.path.join(template, "drive_c/windows/win.ini")).st_ino,
          "the test's prefix holds copies, not links, beside the template")
    check(not os.path.exists(prefix), f"the test's prefix {prefix} is left after the test")

run(main)
