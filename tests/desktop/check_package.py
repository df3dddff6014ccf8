# SPDX-License-Identifier: GPL-2.0-or-later
"""Builds the Debian package as Debian's is made, from a build of its own configured without the
built-in fonts, with CPack under a umask that leaves new folders group-writable, and checks it:
its fields, its contents and their modes (which must not follow that umask), versioned
dependencies on the packages that hold the libraries the executable links and on those that
hold the stand-in faces instead of copies of them, and lintian finding no error.

usage: check_package.py CMAKE SOURCE_DIR APP_ID DEBIAN_VERSION

The build and the package are made in debian_package below LOVE_TEST_OUTPUT.
"""

import gzip
import os
import pathlib
import re
import subprocess
import sys

from check_install import expected_files
from checks import check, fresh_folder, require, run


def output(command):
    return subprocess.run(command, check=True, capture_output=True, text=True).stdout


def holding_package(path):
    """The Debian package that holds the file at path, as dpkg -S names it, or None. The real
    file is looked up, under its own name and, as the system's /lib may be /usr/lib, under its
    other one: a package names its files as it installs them, in one or the other."""
    real = os.path.realpath(path)
    other = real.removeprefix("/usr") if real.startswith("/usr/") else "/usr" + real
    for candidate in (real, other):
        found = subprocess.run(["dpkg", "-S", candidate], capture_output=True, text=True)
        for line in found.stdout.splitlines() if found.returncode == 0 else []:
            if not line.startswith("diversion "):
                # "package:architecture: path"; a file of several packages lists them all.
                return line.split(": ", 1)[0].split(", ")[0].split(":")[0]
    return None


def linked_libraries(executable):
    """The libraries the executable names (its NEEDED entries), each with the file the loader
    finds for it, or None."""
    dynamic = output(["readelf", "--dynamic", "--wide", executable])
    needed = re.findall(r"\(NEEDED\)\s+Shared library: \[([^]]+)\]", dynamic)
    loaded = {}
    for line in output(["ldd", executable]).splitlines():
        match = re.match(r"\s*(\S+) => (/\S+)", line)
        if match:
            loaded[match.group(1)] = match.group(2)
    return {name: loaded.get(name) for name in needed}


# The stand-in faces by family and style, as fontconfig names them: the faces the program draws
# for the Windows fonts its window names, where a desktop lacks them.
STAND_IN_FACES = [("Comic Neue", "Bold"), ("Cabin", "Bold"), ("Purisa", "Bold"),
                  ("Purisa", "Regular"), ("DejaVu Sans", "Bold")]


def stand_in_faces():
    """The files fontconfig finds for the stand-in faces, each with the package dpkg says holds
    it: the package must depend on those packages rather than carry the faces. A file counts
    whose first family and style are the face's, not one of a wider family that lists it second
    (DejaVu Sans Condensed Bold is also DejaVu Sans, Bold)."""
    faces = {}
    for family, style in STAND_IN_FACES:
        # Characters that fontconfig's pattern syntax gives a meaning are escaped.
        pattern = re.sub(r"([-:,\\])", r"\\\1", family) + ":style=" + style
        listing = output(["fc-list", "--format", "%{family[0]}|%{style[0]}|%{file}\n", pattern])
        wanted = f"{family}|{style}|".lower()
        files = sorted(line[len(wanted):] for line in listing.splitlines()
                       if line.lower().startswith(wanted))
        if require(files, f"fontconfig finds no face {family} {style}"):
            for file in files:
                faces[file] = holding_package(file)
                require(faces[file], f"no package holds {file} ({family} {style})")
    return faces


def main():
    cmake, source_dir, app_id, debian_version = sys.argv[1:5]
    work = pathlib.Path(fresh_folder("debian_package"))
    build = work / "build"
    subprocess.run([cmake, "-S", source_dir, "-B", str(build), "-G", "Ninja",
                    "-DCMAKE_BUILD_TYPE=RelWithDebInfo", "-DLOVE_BUILT_IN_FONTS=OFF",
                    "-DBUILD_TESTING=OFF", "-DLOVE_BENCHMARKS=OFF"], check=True)
    subprocess.run([cmake, "--build", str(build)], check=True)
    # Under a umask that leaves new folders group-writable: the package's modes must not follow it.
    subprocess.run(["cpack", "-G", "DEB", "--config", str(build / "CPackConfig.cmake"),
                    "-B", str(work)], check=True, umask=0o002)
    packages = list(work.glob("*.deb"))
    require(len(packages) == 1, f"cpack made {packages}")
    deb = str(packages[0])
    architecture = output(["dpkg", "--print-architecture"]).strip()
    # Debian names the file without the epoch.
    check(packages[0].name == f"love-calculator_{debian_version.partition(':')[2]}_{architecture}.deb",
          f"package file {packages[0].name}")

    fields = {}
    for name in ("Package", "Version", "Architecture", "Section", "Maintainer", "Homepage",
                 "Depends", "Description"):
        fields[name] = output(["dpkg-deb", "-f", deb, name]).strip()
    print("\n".join(f"{k}: {v}" for k, v in fields.items()))
    check(fields["Package"] == "love-calculator", f"Package {fields['Package']!r}")
    check(fields["Version"] == debian_version, f"Version {fields['Version']!r}, not {debian_version}")
    check(fields["Section"] == "misc", f"Section {fields['Section']!r}")
    check(re.fullmatch(r"[^<>]+ <[^@<>\s]+@[^@<>\s]+\.[a-z]+>", fields["Maintainer"]) is not None,
          f"Maintainer {fields['Maintainer']!r}")
    check(fields["Homepage"].startswith("https://"), f"Homepage {fields['Homepage']!r}")
    depends = {}
    for item in fields["Depends"].split(","):
        match = re.fullmatch(r"\s*([a-z0-9.+-]+)(?: \((>=|=) ([^)]+)\))?\s*", item)
        if check(match is not None, f"Depends item {item!r}"):
            depends[match.group(1)] = match.group(3)
    # dpkg-shlibdeps turns each library the executable links into a versioned dependency on the
    # package that holds it, whatever this release calls that package.
    libraries = linked_libraries(str(build / "app/love-calculator"))
    for soname in ("libc.so.6", "libstdc++.so.6", "libQt6Core.so.6", "libQt6Gui.so.6",
                   "libQt6Widgets.so.6"):
        check(soname in libraries, f"the program does not link {soname}: it links {libraries}")
    for soname, path in libraries.items():
        package = path and holding_package(path)
        if check(package, f"no package holds {soname} ({path})"):
            check(depends.get(package) is not None,
                  f"Depends lacks a versioned {package}, which holds {soname} ({path})")
    faces = stand_in_faces()
    for face, font_package in faces.items():
        check(font_package in depends, f"Depends lacks {font_package}, which holds {face}")
    summary = fields["Description"].split("\n")[0]
    check(summary and len(summary) <= 80, f"Description synopsis {summary!r}")

    listing = output(["dpkg-deb", "-c", deb])
    contents = sorted(line.split()[-1].removeprefix("./") for line in listing.splitlines()
                      if not line.startswith("d"))
    check(contents == expected_files(app_id),
          f"package holds {contents}, expected {expected_files(app_id)}")
    # Folders 0755, the program 0755 and every other file 0644, as Debian wants them, whatever
    # umask the package was built under.
    for line in listing.splitlines():
        mode, owner = line.split()[:2]
        check(owner == "root/root", f"not owned by root: {line}")
        if line.startswith("d"):
            check(mode == "drwxr-xr-x", f"folder mode {mode}, not drwxr-xr-x: {line}")
        elif line.endswith("usr/bin/love-calculator"):
            check(mode == "-rwxr-xr-x", f"program mode {mode}, not -rwxr-xr-x: {line}")
        else:
            check(mode == "-rw-r--r--", f"file mode {mode}, not -rw-r--r--: {line}")

    # No copy of a stand-in face inside the executable, and no licence text for one.
    unpacked = work / "unpacked"
    subprocess.run(["dpkg-deb", "-x", deb, str(unpacked)], check=True)
    executable = (unpacked / "usr/bin/love-calculator").read_bytes()
    for face, font_package in faces.items():
        data = pathlib.Path(face).read_bytes()
        # A stretch from the middle of the face, past the header every font shares.
        check(data[len(data) // 2:len(data) // 2 + 256] not in executable,
              f"the executable carries {face} ({font_package})")
    # The changelog's latest entry is this version's, as dpkg-parsechangelog would read it.
    changelog = gzip.decompress((unpacked / "usr/share/doc/love-calculator/changelog.gz")
                                .read_bytes()).decode()
    latest = re.match(r"love-calculator \(([^)]+)\)", changelog)
    check(latest and latest.group(1) == debian_version,
          f"the changelog's latest entry is {latest and latest.group(1)!r}, not {debian_version}")
    copyright_text = (unpacked / "usr/share/doc/love-calculator/copyright").read_text()
    check("Fonts built into the program" not in copyright_text,
          "the copyright lists built-in fonts the package does not carry")

    lintian = subprocess.run(["lintian", "--tag-display-limit", "0", "--info", deb],
                             capture_output=True, text=True)
    print(lintian.stdout + lintian.stderr)
    tags = [line for line in lintian.stdout.splitlines() if re.match(r"[EWIXPO]: ", line)]
    errors = [line for line in tags if line.startswith("E: ")]
    check(not errors, f"lintian errors: {errors}")
    check(lintian.returncode == 0, f"lintian exit status {lintian.returncode}")


if __name__ == "__main__":
    run(main)
