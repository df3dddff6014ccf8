#!/usr/bin/env python3
# SPDX-License-Identifier: GPL-2.0-or-later
"""The built-in copies of the faces lie in the program's .lrodata, a segment of their own.

Every start reads the resource trees and the pictures, and the kernel maps the file around each
page read: copies beside those pages would be resident on a desktop that has every face. Each
face file given must be found whole inside the .lrodata section of the executable, and .rodata
(read at every start) must hold none of them.

    copies_apart.py PROGRAM FACE_FILE...
"""
import struct
import sys


def sections(image):
    """Name -> (file offset, size) of an ELF64 little-endian file's sections."""
    if image[:4] != b"\x7fELF" or image[4] != 2 or image[5] != 1:
        sys.exit("FAIL: not a 64-bit little-endian ELF file")
    shoff, = struct.unpack_from("<Q", image, 0x28)
    shentsize, shnum, shstrndx = struct.unpack_from("<HHH", image, 0x3A)
    headers = [struct.unpack_from("<IIQQQQIIQQ", image, shoff + i * shentsize)
               for i in range(shnum)]
    names_offset = headers[shstrndx][4]
    found = {}
    for name_at, kind, _flags, _address, offset, size, *_ in headers:
        end = image.index(b"\0", names_offset + name_at)
        name = image[names_offset + name_at:end].decode()
        found[name] = (offset, size if kind != 8 else 0)  # 8: SHT_NOBITS, nothing in the file
    return found


def main():
    if len(sys.argv) < 3:
        sys.exit("usage: copies_apart.py PROGRAM FACE_FILE...")
    with open(sys.argv[1], "rb") as program:
        image = program.read()
    found = sections(image)
    if ".lrodata" not in found:
        sys.exit(f"FAIL: {sys.argv[1]} has no .lrodata section; sections: {', '.join(found)}")
    failures = []
    for face_path in sys.argv[2:]:
        with open(face_path, "rb") as face:
            face_bytes = face.read()
        for name in (".lrodata", ".rodata"):
            offset, size = found.get(name, (0, 0))
            at = image.find(face_bytes, offset, offset + size)
            if (at >= 0) != (name == ".lrodata"):
                failures.append(f"{face_path}: {'not ' if at < 0 else ''}found in {name}")
    for failure in failures:
        print(f"FAIL: {failure}")
    if failures:
        sys.exit(1)
    print(f"ok: {len(sys.argv) - 2} faces in .lrodata, none in .rodata")


if __name__ == "__main__":
    main()
