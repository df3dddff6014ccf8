# SPDX-License-Identifier: GPL-2.0-or-later
"""Builds the Debian package as Debian's is made, from a build of its own configured without the
built-in fonts, with CPack, and checks it: its fields, its contents, dependencies computed from
the executable's libraries and on the packages of the stand-in faces instead of copies of them,
and lintian finding no error.

usage: check_package.py CMAKE SOURCE_DIR APP_ID PROJECT_VERSION

The build and the package are made in debian_package below LOVE_TEST_OUTPUT.
"""

import pathlib
import re
import subprocess
import sys

from check_install import expected_files
from checks import check, fresh_folder, require, run


def output(command):
    return subprocess.run(command, check=True, capture_output=True, text=True).stdout


# The faces that stand in for the window's named fonts, each with the Debian package that holds
# it: the package must depend on these rather than carry them.
STAND_IN_FACES = {
    "fonts-comic-neue": "/usr/share/fonts/opentype/comic-neue/ComicNeue-Bold.otf",
    "fonts-cabin": "/usr/share/fonts/opentype/cabin/Cabin-Bold.otf",
    "fonts-tlwg-purisa-ttf": "/usr/share/fonts/truetype/tlwg/Purisa.ttf",
    "fonts-dejavu-core": "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf",
}


def main():
    cmake, source_dir, app_id, project_version = sys.argv[1:5]
    work = pathlib.Path(fresh_folder("debian_package"))
    build = work / "build"
    subprocess.run([cmake, "-S", source_dir, "-B", str(build), "-G", "Ninja",
                    "-DCMAKE_BUILD_TYPE=RelWithDebInfo", "-DLOVE_BUILT_IN_FONTS=OFF",
                    "-DBUILD_TESTING=OFF", "-DLOVE_BENCHMARKS=OFF"], check=True)
    subprocess.run([cmake, "--build", str(build)], check=True)
    subprocess.run(["cpack", "-G", "DEB", "--config", str(build / "CPackConfig.cmake"),
                    "-B", str(work)], check=True)
    packages = list(work.glob("*.deb"))
    require(len(packages) == 1, f"cpack made {packages}")
    deb = str(packages[0])
    architecture = output(["dpkg", "--print-architecture"]).strip()
    check(packages[0].name == f"love-calculator_{project_version}_{architecture}.deb",
          f"package file {packages[0].name}")

    fields = {}
    for name in ("Package", "Version", "Architecture", "Section", "Maintainer", "Homepage",
                 "Depends", "Description"):
        fields[name] = output(["dpkg-deb", "-f", deb, name]).strip()
    print("\n".join(f"{k}: {v}" for k, v in fields.items()))
    check(fields["Package"] == "love-calculator", f"Package {fields['Package']!r}")
    check(fields["Version"] == project_version, f"Version {fields['Version']!r}")
    check(fields["Section"] == "misc", f"Section {fields['Section']!r}")
    check(re.fullmatch(r"[^<>]+ <[^@<>\s]+@[^@<>\s]+\.[a-z]+>", fields["Maintainer"]) is not None,
          f"Maintainer {fields['Maintainer']!r}")
    check(fields["Homepage"].startswith("https://"), f"Homepage {fields['Homepage']!r}")
    # dpkg-shlibdeps turns the executable's libraries into versioned dependencies.
    depends = {}
    for item in fields["Depends"].split(","):
        match = re.fullmatch(r"\s*([a-z0-9.+-]+)(?: \((>=|=) ([^)]+)\))?\s*", item)
        if check(match is not None, f"Depends item {item!r}"):
            depends[match.group(1)] = match.group(3)
    for library in ("libc6", "libstdc++6", "libqt6core6", "libqt6gui6", "libqt6widgets6"):
        check(depends.get(library) is not None, f"Depends lacks a versioned {library}")
    for font_package in STAND_IN_FACES:
        check(font_package in depends, f"Depends lacks {font_package}")
    summary = fields["Description"].split("\n")[0]
    check(summary and len(summary) <= 80, f"Description synopsis {summary!r}")

    listing = output(["dpkg-deb", "-c", deb])
    contents = sorted(line.split()[-1].removeprefix("./") for line in listing.splitlines()
                      if not line.startswith("d"))
    check(contents == expected_files(app_id),
          f"package holds {contents}, expected {expected_files(app_id)}")
    for line in listing.splitlines():
        mode, owner = line.split()[:2]
        check(owner == "root/root", f"not owned by root: {line}")
        if line.endswith("usr/bin/love-calculator"):
            check(mode == "-rwxr-xr-x", f"program mode {mode}")

    # No copy of a stand-in face inside the executable, and no licence text for one.
    unpacked = work / "unpacked"
    subprocess.run(["dpkg-deb", "-x", deb, str(unpacked)], check=True)
    executable = (unpacked / "usr/bin/love-calculator").read_bytes()
    for font_package, face in STAND_IN_FACES.items():
        data = pathlib.Path(face).read_bytes()
        # A stretch from the middle of the face, past the header every font shares.
        check(data[len(data) // 2:len(data) // 2 + 256] not in executable,
              f"the executable carries {face} ({font_package})")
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
