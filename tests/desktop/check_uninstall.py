# SPDX-License-Identifier: GPL-2.0-or-later
"""Installs the build and undoes it with the build's uninstall script where the prefix or
DESTDIR holds characters CMake gives a meaning ('[', ']', ';', a space, a non-ASCII letter),
beside another program's file and a folder that were there before, and another program's file
put later into a folder the install made: every installed file goes, every folder the install
made goes unless it holds that file, and nothing else. An install that cannot write its record
copies nothing. With --without-rights, undoes a root's install as a user who may not remove
its files: the script must fail, name the files, and keep its record, and the user's own
install from the same build folder must fail before copying anything; root then finishes.

usage: check_uninstall.py CMAKE BUILD_DIR APP_ID [--without-rights]

Works below LOVE_TEST_OUTPUT, in uninstall (or uninstall_without_rights).
"""

import os
import pathlib
import shutil
import subprocess
import sys

from check_install import expected_files, run_tool
from checks import check, fresh_folder, require, run

SKIPPED = 77
# The records the install writes for the component every file is in (the build's own records
# stay those of the user's own install).
COMPONENT = "Unspecified"


def tree(root):
    return sorted(str(p.relative_to(root)) for p in root.rglob("*"))


def installed_paths(app_id, prefix):
    """The installed files below the stage, under prefix rather than /usr."""
    return [prefix + "/" + name.removeprefix("usr/") for name in expected_files(app_id)]


def install(cmake, build_dir, stage, prefix, user=()):
    return run_tool([*user, cmake, "--install", str(build_dir), "--prefix", prefix,
                     "--component", COMPONENT], env=dict(os.environ, DESTDIR=str(stage)))


def uninstall(cmake, build_dir, stage, user=()):
    return run_tool([*user, cmake, f"-DCOMPONENT={COMPONENT}", "-P",
                     str(build_dir / "uninstall.cmake")], env=dict(os.environ, DESTDIR=str(stage)))


def records(build_dir):
    return [build_dir / f"installed_{kind}_{COMPONENT}.txt" for kind in ("files", "folders")]


def prepare(stage, prefix):
    """What was there before the install: another program's file in a folder both use, and an
    empty folder of the prefix. Returns the tree, which uninstalling must leave as it was."""
    top = stage / prefix.lstrip("/")
    (top / "share/applications").mkdir(parents=True)
    (top / "share/applications/other.desktop").write_text("[Desktop Entry]\n")
    (top / "share/man").mkdir()
    return tree(stage)


def check_hostile_names(cmake, build_dir, app_id, work):
    cases = [("pre [1]", "/opt/pre [1]"), ("zoë", "/home/zoë/.local"),
             ("semi;colon", "/opt/semi;colon"), ("stage[x]", "/usr/local"),
             ("star*", "/opt/*"), ("über", "/opt/über")]
    for stage_name, prefix in cases:
        stage = work / stage_name
        before = prepare(stage, prefix)
        result = install(cmake, build_dir, stage, prefix)
        if not check(result.returncode == 0, f"{stage_name}, {prefix}: install failed"):
            continue
        wanted = installed_paths(app_id, prefix.lstrip("/"))
        missing = [p for p in wanted if not (stage / p).is_file()]
        check(not missing, f"{stage_name}, {prefix}: not installed: {missing}")
        # Another program installed after ours, into a folder our install made: that folder
        # and those above it stay, with its file.
        later = stage / prefix.lstrip("/") / "share/icons/hicolor/16x16/apps/other.png"
        later.write_bytes(b"\x89PNG\r\n\x1a\n")
        kept = sorted(set(before) | {str(p.relative_to(stage)) for p in [later, *later.parents]
                                     if stage in p.parents})
        result = uninstall(cmake, build_dir, stage)
        check(result.returncode == 0, f"{stage_name}, {prefix}: uninstall failed")
        left = tree(stage)
        check(left == kept, f"{stage_name}, {prefix}: after uninstalling {left}, not {kept}")
        check(not any(r.exists() for r in records(build_dir)),
              f"{stage_name}, {prefix}: the records stayed after a complete uninstall")


def check_record_unwritable(cmake, build_dir, work):
    """A folder where the record goes: even root cannot write it, and nothing is copied."""
    stage = work / "unwritable"
    before = prepare(stage, "/usr")
    files_record = records(build_dir)[0]
    files_record.mkdir()
    try:
        result = install(cmake, build_dir, stage, "/usr")
        check(result.returncode != 0, "an install that cannot write its record succeeded")
        check(tree(stage) == before, f"an install that cannot write its record copied "
              f"{sorted(set(tree(stage)) - set(before))}")
    finally:
        files_record.rmdir()
    for record in records(build_dir):
        record.unlink(missing_ok=True)


def unprivileged_user():
    """The command prefix that runs a program as nobody (65534), or why there is none."""
    setpriv = shutil.which("setpriv")
    if os.geteuid() != 0:
        return None, "not run as root: no install of root's to undo as another user"
    if not setpriv:
        return None, "no setpriv (util-linux) to run as another user"
    user = [setpriv, "--reuid=65534", "--regid=65534", "--clear-groups"]
    if subprocess.run([*user, "true"]).returncode != 0:
        return None, "setpriv cannot drop to uid 65534 here"
    return user, None


def check_without_rights(cmake, build_dir, app_id, work):
    user, reason = unprivileged_user()
    if not user:
        print(f"skipped: {reason}")
        sys.exit(SKIPPED)
    # The other user reads the build folder and the stage, but may not change the stage.
    for folder in [work, *work.parents]:
        if folder.stat().st_mode & 0o005 != 0o005:
            folder.chmod(folder.stat().st_mode | 0o005)
    stage = work / "stage"
    before = prepare(stage, "/usr/local")
    require(install(cmake, build_dir, stage, "/usr/local").returncode == 0, "root's install failed")
    wanted = installed_paths(app_id, "usr/local")
    result = uninstall(cmake, build_dir, stage, user)
    output = result.stdout + result.stderr
    check(result.returncode != 0, "an uninstall that could remove nothing exited with status 0")
    check(all((stage / p).is_file() for p in wanted), "a user without the rights removed a file")
    check(records(build_dir)[0].exists(), "the record went though no file was removed")
    named = [p for p in wanted if str(stage / p) in output]
    check(len(named) == len(wanted),
          f"the failure names {len(named)} of the {len(wanted)} files it could not remove")
    check("Permission denied" in output, "the failure does not say why")
    # The user's own install, from the same build folder, cannot write root's record: it must
    # fail before it copies anything, into a stage the user may write.
    own = work / "own"
    own.mkdir()
    os.chown(own, 65534, 65534)
    result = install(cmake, build_dir, own, "/home/user/.local", user)
    check(result.returncode != 0, "an install that cannot write its record succeeded")
    check(tree(own) == [], f"an install that cannot write its record copied {tree(own)}")
    # Root finishes the job, and the record goes then.
    result = uninstall(cmake, build_dir, stage)
    check(result.returncode == 0, "root's uninstall after the failed one failed")
    check(tree(stage) == before, f"after root's uninstall: {tree(stage)}, not {before}")
    check(not records(build_dir)[0].exists(), "the record stayed after a complete uninstall")


def main():
    cmake, build_dir, app_id = sys.argv[1:4]
    build_dir = pathlib.Path(build_dir)
    without_rights = sys.argv[4:] == ["--without-rights"]
    work = pathlib.Path(fresh_folder("uninstall_without_rights" if without_rights else "uninstall"))
    for record in records(build_dir):
        require(not record.exists(), f"{record} is there from an install not undone")
    if without_rights:
        check_without_rights(cmake, build_dir, app_id, work)
    else:
        check_hostile_names(cmake, build_dir, app_id, work)
        check_record_unwritable(cmake, build_dir, work)


if __name__ == "__main__":
    run(main)
