# SPDX-License-Identifier: GPL-2.0-or-later
"""Checks the table of Debian packages (tools/debian-packages.tsv) against this system's own
package database: each row's fields, a name of each row that this release's apt knows, and, for
each package installed here, every program, Python module, pkg-config module, face and CMake
package the table says configure finds in it there, in a file of that package or of one it
needs (a program chosen through update-alternatives, python3's interpreter in python3-minimal,
wineserver in libwine).

usage: check_package_table.py TABLE
"""

import importlib.util
import os
import shutil
import subprocess
import sys

from checks import check, require, run

USES = {"build", "run", "tests", "package", "bench", "windows"}


def query(command):
    done = subprocess.run(command, capture_output=True, text=True,
                          env=dict(os.environ, LC_ALL="C"))
    return done.stdout if done.returncode == 0 else None


def installed(package):
    status = query(["dpkg-query", "-W", "-f", "${Status}", package])
    return status == "install ok installed"


def known_to_apt(package):
    policy = query(["apt-cache", "policy", package]) or ""
    return any(line.startswith("  Candidate: ") and not line.endswith("(none)")
               for line in policy.splitlines())


def installed_dependencies():
    """Each installed package with the installed packages it depends on (Depends, Pre-Depends,
    through every alternative and virtual package), directly."""
    listing = query(["dpkg-query", "-W", "-f",
                     "${db:Status-Status}\t${Package}\t${Provides}\t${Depends}, ${Pre-Depends}\n"])
    require(listing, "dpkg-query lists no package")
    provided = {}
    depends = {}
    for line in listing.splitlines():
        status, package, provides, needs = line.split("\t")
        if status != "installed":
            continue
        provided.setdefault(package, set()).add(package)
        for name in names_in(provides):
            provided.setdefault(name, set()).add(package)
        depends[package] = names_in(needs)
    return {package: {real for name in needs for real in provided.get(name, ())}
            for package, needs in depends.items()}


def names_in(field):
    """The package names of a dependency field, without versions or architectures."""
    names = set()
    for item in field.replace("|", ",").split(","):
        name = item.strip().split(" ")[0].split(":")[0]
        if name:
            names.add(name)
    return names


def closure(package, depends):
    """The package and every installed package it needs, however indirectly."""
    found = {package}
    pending = [package]
    while pending:
        for needed in depends.get(pending.pop(), ()):
            if needed not in found:
                found.add(needed)
                pending.append(needed)
    return found


def owners(path):
    """The packages dpkg says hold the real file at path, under its own name or, as the
    system's /bin may be /usr/bin, under its other one."""
    real = os.path.realpath(path)
    other = real.removeprefix("/usr") if real.startswith("/usr/") else "/usr" + real
    found = set()
    for candidate in (real, other):
        for line in (query(["dpkg", "-S", candidate]) or "").splitlines():
            if not line.startswith("diversion "):
                packages = line.rsplit(": ", 1)[0]
                found.update(name.strip().split(":")[0] for name in packages.split(","))
    return found


def program_paths(program):
    """Every file of that name on PATH or in /usr/libexec, as configure looks for programs: a
    local program that shadows the package's own does not hide it."""
    folders = os.environ.get("PATH", "").split(os.pathsep) + ["/usr/libexec"]
    paths = [os.path.join(folder, program) for folder in folders if folder]
    return list(dict.fromkeys(path for path in paths if os.access(path, os.X_OK)))


def module_paths(module):
    spec = importlib.util.find_spec(module)
    return [spec.origin] if spec and spec.origin else []


def face_paths(name):
    """The files of that name among the faces fontconfig lists."""
    listing = query(["fc-list", "--format", "%{file}\n"]) if shutil.which("fc-list") else None
    return sorted({path for path in (listing or "").splitlines()
                   if os.path.basename(path) == name})


def cmake_package_paths(name, packages):
    """The configuration files of a CMake package among the files of the packages given."""
    wanted = {f"{name}Config.cmake", f"{name.lower()}-config.cmake"}
    paths = []
    for package in sorted(packages):
        for path in (query(["dpkg-query", "-L", package]) or "").splitlines():
            if os.path.basename(path) in wanted:
                paths.append(path)
    return paths


def pkg_config_paths(module):
    """The .pc file of a pkg-config module, where pkg-config finds it."""
    found = query(["pkg-config", "--path", module]) if shutil.which("pkg-config") else None
    return [found.strip()] if found and found.strip() else []


def main():
    table = sys.argv[1]
    depends = installed_dependencies()
    rows = 0
    looked_at = 0
    with open(table, encoding="utf-8") as lines:
        for number, line in enumerate(lines, 1):
            line = line.rstrip("\n")
            if not line or line.startswith("#"):
                continue
            where = f"{os.path.basename(table)}:{number}"
            fields = line.split("\t")
            if not check(len(fields) == 3 and all(fields), f"{where}: not three fields: {line!r}"):
                continue
            rows += 1
            names = [name.strip() for name in fields[0].split("|")]
            provides = [] if fields[1] == "-" else fields[1].split(" ")
            uses = fields[2].split(" ")
            check(all(names), f"{where}: an empty alternative in {fields[0]!r}")
            check(uses and set(uses) <= USES, f"{where}: uses {uses}, not among {sorted(USES)}")
            here = [name for name in names if installed(name)]
            check(here or any(known_to_apt(name) for name in names),
                  f"{where}: neither installed nor known to this release's apt: {fields[0]}")
            if not here:
                continue
            package = here[0]
            through = closure(package, depends)
            for item in provides:
                if item.startswith("python:"):
                    paths = module_paths(item.removeprefix("python:"))
                elif item.startswith("pkg-config:"):
                    paths = pkg_config_paths(item.removeprefix("pkg-config:"))
                elif item.startswith("face:"):
                    paths = face_paths(item.removeprefix("face:"))
                elif item.startswith("cmake:"):
                    paths = cmake_package_paths(item.removeprefix("cmake:"), through)
                else:
                    paths = program_paths(item)
                if not check(paths, f"{where}: {package} is installed, and no {item} is found"):
                    continue
                looked_at += 1
                holders = {path: owners(path) for path in paths}
                check(any(found & through for found in holders.values()),
                      f"{where}: no {item} of {package} or a package it needs: "
                      + ", ".join(f"{path} of {sorted(found) or 'no package'}"
                                  for path, found in holders.items()))
    require(rows > 0, f"{table} lists no package")
    print(f"{rows} packages; {looked_at} programs and modules traced to their packages")


if __name__ == "__main__":
    run(main)
