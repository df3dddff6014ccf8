"""Builds the Debian package with CPack and checks it: its fields, its contents, dependencies
computed from the executable's libraries, and lintian finding no error.

usage: check_package.py CPACK_CONFIG WORK_DIR APP_ID PROJECT_VERSION
"""

import pathlib
import re
import shutil
import subprocess
import sys

sys.path.insert(0, str(pathlib.Path(__file__).resolve().parent))
from check_install import expected_files  # noqa: E402

from checks import check, report  # noqa: E402


def output(command):
    return subprocess.run(command, check=True, capture_output=True, text=True).stdout


def main():
    cpack_config, work_dir, app_id, project_version = sys.argv[1:5]
    work = pathlib.Path(work_dir)
    shutil.rmtree(work, ignore_errors=True)
    work.mkdir(parents=True)
    subprocess.run(["cpack", "-G", "DEB", "--config", cpack_config, "-B", str(work)], check=True)
    packages = list(work.glob("*.deb"))
    if not check(len(packages) == 1, f"cpack made {packages}"):
        return report()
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

    lintian = subprocess.run(["lintian", "--tag-display-limit", "0", "--info", deb],
                             capture_output=True, text=True)
    print(lintian.stdout + lintian.stderr)
    tags = [line for line in lintian.stdout.splitlines() if re.match(r"[EWIXPO]: ", line)]
    errors = [line for line in tags if line.startswith("E: ")]
    check(not errors, f"lintian errors: {errors}")
    check(lintian.returncode == 0, f"lintian exit status {lintian.returncode}")
    return report()


if __name__ == "__main__":
    sys.exit(main())
