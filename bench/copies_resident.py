#!/usr/bin/env python3
# SPDX-License-Identifier: GPL-2.0-or-later
"""How much of each built-in copy of a face is resident in the running program.

Starts PROGRAM (run it from a copy, as tools/bench-startup does: see README.md, "Known"), waits,
and counts the pages of its executable's mapping that are present (/proc/PID/pagemap, which
needs root for nothing but the present bit used here), per copy, each found by its bytes in the
file. Run it in a session, with FONTCONFIG_FILE=build/release/hidden-stand-ins.conf for the
faces hidden:

    tests/session/run-session --backend x11 --wm -- python3 bench/copies_resident.py \\
        [--after SECONDS] PROGRAM FACE_FILE...
"""
import argparse
import os
import struct
import subprocess
import time

PAGE = os.sysconf("SC_PAGE_SIZE")


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--after", type=float, default=2.5)
    parser.add_argument("program")
    parser.add_argument("faces", nargs="+")
    args = parser.parse_args()
    with open(args.program, "rb") as program:
        image = program.read()
    copies = {}
    for path in args.faces:
        with open(path, "rb") as face:
            data = face.read()
        at = image.find(data)
        if at < 0:
            raise SystemExit(f"{path} is not built into {args.program}")
        copies[os.path.basename(path)] = (at, at + len(data))
    process = subprocess.Popen([args.program], stdout=subprocess.DEVNULL,
                               stderr=subprocess.DEVNULL)
    try:
        time.sleep(args.after)
        resident = dict.fromkeys(copies, 0)
        spanned = dict.fromkeys(copies, 0)
        real = os.path.realpath(args.program)
        with open(f"/proc/{process.pid}/maps") as maps, \
                open(f"/proc/{process.pid}/pagemap", "rb") as pagemap:
            for line in maps:
                fields = line.split()
                if len(fields) < 6 or os.path.realpath(fields[5]) != real:
                    continue
                low, high = (int(x, 16) for x in fields[0].split("-"))
                offset = int(fields[2], 16)
                for address in range(low, high, PAGE):
                    in_file = offset + address - low
                    pagemap.seek(address // PAGE * 8)
                    present = struct.unpack("<Q", pagemap.read(8))[0] >> 63
                    for name, (start, end) in copies.items():
                        if in_file + PAGE > start and in_file < end:
                            spanned[name] += 1
                            resident[name] += present
    finally:
        process.terminate()
        process.wait()
    kib = PAGE // 1024
    for name, (start, end) in copies.items():
        print(f"{name:24} {end - start:9,} bytes  resident {resident[name] * kib:5} "
              f"of {spanned[name] * kib:5} KiB")
    print(f"{'all copies':24} resident {sum(resident.values()) * kib} KiB")


if __name__ == "__main__":
    main()
