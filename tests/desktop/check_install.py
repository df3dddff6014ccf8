# SPDX-License-Identifier: GPL-2.0-or-later
"""Installs the build into a staging folder, under a umask that leaves new folders group-writable,
and checks the tree a desktop sees: exactly the expected files, with the modes a system's files
have whatever the umask of whoever installs (folders and the program 0755, the rest 0644), a
valid desktop entry and AppStream component that agree with each other, and
icons of the sizes their folders name. Then uninstalls it with the build's uninstall script:
every file goes, and every folder the install made, but not another program's file nor the
folder that holds it.

usage: check_install.py CMAKE BUILD_DIR APP_ID VERSION_TEXT

The staging folder is desktop_install below LOVE_TEST_OUTPUT.
"""

import configparser
import os
import pathlib
import stat
import struct
import subprocess
import sys
import xml.etree.ElementTree as ElementTree

from checks import check, fresh_folder, require, run


def expected_files(app_id):
    icons = [f"usr/share/icons/hicolor/{n}x{n}/apps/{app_id}.png" for n in (16, 32, 128, 256)]
    return sorted(icons + [
        "usr/bin/love-calculator",
        f"usr/share/applications/{app_id}.desktop",
        f"usr/share/metainfo/{app_id}.metainfo.xml",
        "usr/share/man/man6/love-calculator.6.gz",
        "usr/share/doc/love-calculator/copyright",
        "usr/share/doc/love-calculator/changelog.gz",
    ])


def run_tool(command, **kwargs):
    result = subprocess.run(command, capture_output=True, text=True, **kwargs)
    output = (result.stdout + result.stderr).strip()
    if output:
        print(f"$ {' '.join(command)}\n{output}")
    return result


def main():
    cmake, build_dir, app_id, version_text = sys.argv[1:5]
    root = pathlib.Path(fresh_folder("desktop_install"))
    environment = dict(os.environ, DESTDIR=str(root))
    # Every file is in CMake's default component. Named, the install writes its records as
    # installed_files_Unspecified.txt and installed_folders_Unspecified.txt, and the build's
    # installed_files.txt stays that of the user's own install (root's after a sudo install).
    install = run_tool([cmake, "--install", build_dir, "--prefix", "/usr", "--component", "Unspecified"],
                  env=environment, umask=0o002)
    require(install.returncode == 0, "cmake --install failed")

    found = sorted(str(p.relative_to(root)) for p in root.rglob("*") if not p.is_dir())
    expected = expected_files(app_id)
    unexpected = sorted(set(found) - set(expected))
    check(not unexpected, "installed but not expected: " + ", ".join(unexpected))
    missing = sorted(set(expected) - set(found))
    # The checks below read every expected file.
    require(not missing, "not installed: " + ", ".join(missing))
    check(os.access(root / "usr/bin/love-calculator", os.X_OK), "the program is not executable")
    for path in [root / "usr", *(root / "usr").rglob("*")]:
        name = str(path.relative_to(root))
        mode = stat.S_IMODE(path.lstat().st_mode)
        wanted = 0o755 if path.is_dir() or name == "usr/bin/love-calculator" else 0o644
        check(mode == wanted, f"{name} installed with mode {mode:o}, not {wanted:o}")
    # A run path would make the loader look beside the executable (or in the working directory,
    # for an empty entry) for the libraries before the system's: an installed program has none.
    dynamic = subprocess.run(["readelf", "--dynamic", "--wide",
                              str(root / "usr/bin/love-calculator")], capture_output=True, text=True)
    check(dynamic.returncode == 0 and "(NEEDED)" in dynamic.stdout,
          f"readelf cannot read the installed program: {dynamic.stderr.strip()}")
    run_paths = [line.strip() for line in dynamic.stdout.splitlines()
                 if "(RPATH)" in line or "(RUNPATH)" in line]
    check(not run_paths, f"the installed program has a run path: {run_paths}")

    desktop = root / f"usr/share/applications/{app_id}.desktop"
    metainfo = root / f"usr/share/metainfo/{app_id}.metainfo.xml"
    check(run_tool(["desktop-file-validate", str(desktop)]).returncode == 0,
          "desktop-file-validate failed")
    check(run_tool(["appstreamcli", "validate", "--no-net", "--explain", str(metainfo)]).returncode == 0,
          "appstreamcli validate failed")

    entry = configparser.ConfigParser(interpolation=None)
    entry.optionxform = str
    entry.read(desktop, encoding="utf-8")
    fields = entry["Desktop Entry"]
    check(fields.get("Name") == "Love calculator", f"desktop Name {fields.get('Name')!r}")
    check(fields.get("Exec") == "love-calculator", f"desktop Exec {fields.get('Exec')!r}")
    check(fields.get("Icon") == app_id, f"desktop Icon {fields.get('Icon')!r}")
    check(fields.get("Terminal") == "false", "desktop entry runs in a terminal")
    # Qt names an X11 window's class after the executable; docks on X11 and XWayland match the
    # window to this entry by it (the real-window test on X11 reads the class itself).
    check(fields.get("StartupWMClass") == "love-calculator",
          f"desktop StartupWMClass {fields.get('StartupWMClass')!r}")

    component = ElementTree.parse(metainfo).getroot()
    check(component.findtext("id") == app_id, f"metainfo id {component.findtext('id')!r}")
    check(component.findtext("name") == "Love calculator", "metainfo name")
    launchable = component.find("launchable")
    check(launchable is not None and launchable.text == desktop.name,
          "metainfo launchable is not the installed desktop entry")
    releases = [r.get("version") for r in component.iterfind("releases/release")]
    check(releases[:1] == [version_text], f"metainfo releases {releases}, not {version_text}")
    check(component.find("content_rating").get("type") == "oars-1.1", "content rating")

    # Each hicolor icon is a PNG of the size its folder names.
    for n in (16, 32, 128, 256):
        data = (root / f"usr/share/icons/hicolor/{n}x{n}/apps/{app_id}.png").read_bytes()
        check(data[:8] == b"\x89PNG\r\n\x1a\n", f"{n}x{n} icon is not a PNG")
        check(struct.unpack(">II", data[16:24]) == (n, n), f"{n}x{n} icon has another size")

    copyright_text = (root / "usr/share/doc/love-calculator/copyright").read_text()
    check(copyright_text.split("\n")[0] == f"Love calculator {version_text}",
          f"copyright names {copyright_text.split(chr(10))[0]!r}, not version {version_text}")
    check("/usr/share/common-licenses/GPL-2" in copyright_text, "copyright names no licence")
    check("Fonts built into the program" in copyright_text, "copyright lacks the fonts")
    # groff's warnings go to stderr: a clean page renders with none.
    man = subprocess.run(["man", "--warnings", "-l",
                          str(root / "usr/share/man/man6/love-calculator.6.gz")],
                         capture_output=True, text=True, env=dict(os.environ, MANWIDTH="80"))
    check(man.returncode == 0 and "love-calculator" in man.stdout and not man.stderr,
          f"manual page does not render cleanly: {man.stderr.strip()}")
    # The version in the page's footer, as groff's title macro puts it.
    footer = man.stdout.rstrip().split("\n")[-1].split()
    check(f"{version_text}" in footer, f"manual page footer {footer}, not version {version_text}")

    check_uninstall(cmake, pathlib.Path(build_dir), root)


def check_uninstall(cmake, build_dir, root):
    # Another program's entry, in a folder both use.
    other = root / "usr/share/applications/other.desktop"
    other.write_text("[Desktop Entry]\n")
    record = build_dir / "installed_files_Unspecified.txt"
    uninstall = run_tool([cmake, "-DCOMPONENT=Unspecified", "-P", str(build_dir / "uninstall.cmake")],
                         env=dict(os.environ, DESTDIR=str(root)))
    check(uninstall.returncode == 0, "the uninstall script failed")
    # Every folder the install made goes, but the one that holds the other program's entry.
    left = sorted(str(p.relative_to(root)) for p in root.rglob("*"))
    expected = ["usr", "usr/share", "usr/share/applications", "usr/share/applications/other.desktop"]
    check(left == expected, f"after uninstalling: {left}, not {expected}")
    check(not record.exists(), "the uninstall script left its record of the installed files")


if __name__ == "__main__":
    run(main)
