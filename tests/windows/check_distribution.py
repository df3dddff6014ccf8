# SPDX-License-Identifier: GPL-2.0-or-later
"""What a Windows user downloads, read back: the .zip holds the executable, LICENSES/ and
SOURCE.txt in one folder; SOURCE.txt gives the executable's SHA-256 and names the source
archive; the archive holds the tree as Git has it and the Debian source packages of Qt and of
the built-in faces, each whole as its .dsc lists it; LICENSES/ holds WebGradients' notice as
Qt's source has it, and every licence text a copyright file there names by its place on a
Debian system, as that system has it.

    check_distribution.py ZIP SOURCE_ARCHIVE EXECUTABLE SOURCE_DIR FACE_TABLE

FACE_TABLE is the table of stand-in faces, whose last column names each face's Debian package.
"""

import hashlib
import io
import os
import re
import subprocess
import sys
import tarfile
import zipfile

from checks import check, require, run

COMMON_LICENCE = re.compile(rb"(/[^\s'\"`()<>]*/common-licenses/[A-Za-z0-9.+_-]*[A-Za-z0-9+_-])")


def sha256(data):
    return hashlib.sha256(data).hexdigest()


def dpkg_field(package, field):
    return subprocess.run(["dpkg-query", "-W", f"-f=${{{field}}}", package], capture_output=True,
                          text=True, check=True).stdout


def check_zip(path, executable):
    with zipfile.ZipFile(path) as archive:
        names = archive.namelist()
        tops = {name.split("/", 1)[0] for name in names}
        require(len(tops) == 1, f"the .zip holds more than one folder: {sorted(tops)}")
        top = tops.pop()
        entries = {name[len(top) + 1:]: name for name in names if not name.endswith("/")}
        for wanted in ("love-calculator.exe", "SOURCE.txt"):
            require(wanted in entries, f"the .zip lacks {top}/{wanted}")
        with open(executable, "rb") as built:
            exe = built.read()
        check(archive.read(entries["love-calculator.exe"]) == exe,
              "the .zip's love-calculator.exe is not the built one")
        licences = {name: archive.read(entry) for name, entry in entries.items()
                    if name.startswith("LICENSES/")}
        require(licences, "the .zip holds no LICENSES/")
        extra = sorted(set(entries) - set(licences) - {"love-calculator.exe", "SOURCE.txt"})
        check(not extra, f"the .zip holds more than the program, LICENSES/ and SOURCE.txt: {extra}")
        return archive.read(entries["SOURCE.txt"]).decode("utf-8"), licences, sha256(exe)


def check_common_licences(licences):
    named = set()
    for text in licences.values():
        named.update(match.decode() for match in COMMON_LICENCE.findall(text))
    check(named, "no copyright file in LICENSES/ names a licence text by its Debian place")
    for place in sorted(named):
        copy = f"LICENSES/common-licenses/{os.path.basename(place)}.txt"
        if not check(copy in licences, f"{place} is named, but LICENSES/ lacks {copy}"):
            continue
        with open(place, "rb") as system:
            check(licences[copy] == system.read(), f"{copy} is not {place}")


def dsc_files(dsc_text):
    """The files a .dsc names, with their SHA-256, from its Checksums-Sha256 field."""
    field = re.search(r"^Checksums-Sha256:\n((?: .*\n?)+)", dsc_text, re.M)
    require(field, "a .dsc without Checksums-Sha256")
    return {parts[2]: parts[0] for parts in
            (line.split() for line in field.group(1).splitlines()) if len(parts) == 3}


def check_source_archive(path, source_dir, face_table, licences):
    with tarfile.open(path) as archive:
        members = {member.name: member for member in archive.getmembers() if member.isfile()}
        tops = {name.split("/", 1)[0] for name in members}
        require(len(tops) == 1, f"the source archive holds more than one folder: {sorted(tops)}")
        top = tops.pop()

        def read(name):
            return archive.extractfile(members[name]).read()

        # The tree: every file Git tracks, as the checkout has it.
        tracked = subprocess.run(["git", "-C", source_dir, "ls-files", "-z"],
                                 capture_output=True, check=True).stdout.split(b"\0")
        tracked = [name.decode() for name in tracked if name]
        require(tracked, f"Git tracks no file in {source_dir}")
        tree = f"{top}/love-calculator/"
        in_archive = {name[len(tree):] for name in members if name.startswith(tree)}
        check(in_archive == set(tracked),
              f"the archive's tree differs from Git's: missing {sorted(set(tracked) - in_archive)[:5]},"
              f" more {sorted(in_archive - set(tracked))[:5]}")
        for name in tracked:
            local = os.path.join(source_dir, name)
            if name in in_archive and os.path.isfile(local) and not os.path.islink(local):
                with open(local, "rb") as file:
                    check(read(tree + name) == file.read(), f"the archive's {name} is not the tree's")

        # The Debian source packages, each whole.
        debian = f"{top}/debian/"
        packages = {name[len(debian):]: name for name in members if name.startswith(debian)}
        wanted = {"qt6-base": dpkg_field("qt6-base-dev", "source:Version")}
        with open(face_table, encoding="utf-8") as table:
            for line in table:
                fields = line.rstrip("\n").split("\t")
                if line.startswith("#") or len(fields) < 6:
                    continue
                package = fields[5]
                wanted[dpkg_field(package, "source:Package")] = dpkg_field(package,
                                                                           "source:Version")
        for source, version in sorted(wanted.items()):
            dsc = f"{source}_{version.split(':', 1)[-1]}.dsc"
            if not check(dsc in packages, f"the source archive lacks {dsc}"):
                continue
            for name, digest in dsc_files(read(packages[dsc]).decode("utf-8")).items():
                if check(name in packages, f"the source archive lacks {name}, which {dsc} names"):
                    check(sha256(read(packages[name])) == digest,
                          f"{name} is not the file {dsc} names")

        # WebGradients' notice, as Qt's own source has it.
        qt_orig = [name for name in packages if re.match(r"qt6-base_[^_]+\.orig\.tar\.", name)]
        require(qt_orig, "the source archive holds no qt6-base .orig tarball")
        with tarfile.open(fileobj=io.BytesIO(read(packages[qt_orig[0]]))) as qt:
            notice = [member for member in qt.getmembers()
                      if member.name.endswith("/util/gradientgen/WEBGRADIENTS_LICENSE.txt")]
            require(notice, "Qt's source has no WebGradients notice")
            text = qt.extractfile(notice[0]).read()
        check(text in licences.values(), "LICENSES/ lacks WebGradients' notice as Qt's source has it")


def main():
    zip_path, source_archive, executable, source_dir, face_table = sys.argv[1:6]
    note, licences, exe_sha256 = check_zip(zip_path, executable)
    check(exe_sha256 in note, f"SOURCE.txt does not give the executable's SHA-256 {exe_sha256}")
    check(os.path.basename(source_archive) in note,
          f"SOURCE.txt does not name the source archive {os.path.basename(source_archive)}")
    check_common_licences(licences)
    check_source_archive(source_archive, source_dir, face_table, licences)
    print(f"read the .zip, with {len(licences)} licence files, and the source archive")


if __name__ == "__main__":
    run(main)
