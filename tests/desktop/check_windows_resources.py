# SPDX-License-Identifier: GPL-2.0-or-later
"""Compiles the Windows resource script with windres and reads the compiled .res back: the icon
group, its images and the version record must be what Windows and Explorer will show. The
Windows build's test of the executable checks its resources with check_resources too.

usage: check_windows_resources.py WINDRES RC_FILE ICO_FILE PROJECT_VERSION

The compiled resources are written to windows_resources below LOVE_TEST_OUTPUT.
"""

import pathlib
import struct
import subprocess
import sys

from checks import check, fresh_folder, run

RT_ICON, RT_GROUP_ICON, RT_VERSION = 3, 14, 16


def read_id(data, offset):
    """A resource type or name: 0xFFFF and an ordinal, or a NUL-terminated UTF-16 string."""
    (first,) = struct.unpack_from("<H", data, offset)
    if first == 0xFFFF:
        return struct.unpack_from("<H", data, offset + 2)[0], offset + 4
    end = offset
    while struct.unpack_from("<H", data, end)[0]:
        end += 2
    return data[offset:end].decode("utf-16-le"), end + 2


def read_res(data):
    """Returns {(type, name): (language, bytes)} of a 32-bit .res file."""
    resources = {}
    offset = 0
    while offset < len(data):
        size, header_size = struct.unpack_from("<II", data, offset)
        kind, at = read_id(data, offset + 8)
        name, at = read_id(data, at)
        at = (at + 3) & ~3
        _data_version, _flags, language = struct.unpack_from("<IHH", data, at)
        body = data[offset + header_size:offset + header_size + size]
        if size or kind or name:  # the first entry is an empty one that marks the format
            check((kind, name) not in resources, f"resource {kind}/{name} twice")
            resources[(kind, name)] = (language, body)
        offset = (offset + header_size + size + 3) & ~3
    return resources


def read_ico(data):
    reserved, kind, count = struct.unpack_from("<HHH", data, 0)
    entries = []
    for i in range(count):
        w, h, colours, _, planes, bits, size, offset = struct.unpack_from("<BBBBHHII", data,
                                                                          6 + 16 * i)
        entries.append(((w, h, colours, planes, bits), data[offset:offset + size]))
    return (reserved, kind), entries


def version_node(data, offset):
    """One VS_VERSIONINFO node: (key, value bytes, value type, children, end offset)."""
    length, value_length, value_type = struct.unpack_from("<HHH", data, offset)
    end = offset + length
    key_end = offset + 6
    while struct.unpack_from("<H", data, key_end)[0]:
        key_end += 2
    key = data[offset + 6:key_end].decode("utf-16-le")
    at = (key_end + 2 + 3) & ~3
    value_bytes = value_length * 2 if value_type == 1 else value_length
    value = data[at:at + value_bytes]
    at = (at + value_bytes + 3) & ~3
    children = []
    while at < end:
        child = version_node(data, at)
        children.append(child)
        at = (child[4] + 3) & ~3
    return key, value, value_type, children, end


def text(value):
    return value.decode("utf-16-le").rstrip("\0")


def main():
    windres, rc_file, ico_file, project_version = sys.argv[1:5]
    res_file = pathlib.Path(fresh_folder("windows_resources")) / "love-calculator.res"
    # windres runs a C preprocessor; Debian's cpp does, without the mingw compiler.
    subprocess.run([windres, "--preprocessor=cpp", "-O", "res", rc_file, str(res_file)],
                   check=True)
    resources = read_res(res_file.read_bytes())
    check_resources(resources, ico_file, project_version)
    print(f"{len(resources)} resources read")


def check_resources(resources, ico_file, project_version):
    """Checks {(type, name): (language, bytes)}, from a .res file or an executable, against the
    .ico and the project version."""
    numbers = [int(part) for part in project_version.split(".")] + [0, 0, 0]
    numbers = numbers[:4]
    version_text = "%d.%02d" % (numbers[0], numbers[1])

    # Icon group 1 lists the .ico's three images, each stored as an RT_ICON of the same bytes.
    (ico_reserved, ico_kind), ico_entries = read_ico(pathlib.Path(ico_file).read_bytes())
    check((ico_reserved, ico_kind) == (0, 1), "the .ico is not an icon file")
    expected_images = [(32, 32, 2, 1, 1), (32, 32, 16, 1, 4), (16, 16, 16, 1, 4)]
    check([entry for entry, _ in ico_entries] == expected_images,
          f"the .ico holds {[entry for entry, _ in ico_entries]}")
    if check((RT_GROUP_ICON, 1) in resources, "no RT_GROUP_ICON 1"):
        group = resources[(RT_GROUP_ICON, 1)][1]
        reserved, kind, count = struct.unpack_from("<HHH", group, 0)
        check((reserved, kind, count) == (0, 1, 3), f"icon group header {reserved, kind, count}")
        check(len(group) == 6 + 14 * count, f"icon group of {len(group)} bytes")
        listed = []
        for i in range(count):
            w, h, colours, _, planes, bits, size, icon_id = struct.unpack_from(
                "<BBBBHHIH", group, 6 + 14 * i)
            listed.append((w, h, colours, planes, bits))
            icon = resources.get((RT_ICON, icon_id))
            if not check(icon is not None, f"icon group lists RT_ICON {icon_id}, not compiled"):
                continue
            body = icon[1]
            check(len(body) == size, f"RT_ICON {icon_id}: {len(body)} bytes, group says {size}")
            check(i < len(ico_entries) and body == ico_entries[i][1],
                  f"RT_ICON {icon_id} differs from image {i} of the .ico")
            header_size, bw, bh, bplanes, bbits = struct.unpack_from("<IiiHH", body, 0)
            # The bitmap is twice as tall: colour bitmap and transparency mask.
            check((header_size, bw, bh, bplanes, bbits) == (40, w, 2 * h, 1, bits),
                  f"RT_ICON {icon_id} bitmap header {(header_size, bw, bh, bplanes, bbits)}")
            row = lambda depth: ((w * depth + 31) // 32) * 4
            palette = 4 * (1 << bits)
            check(len(body) == 40 + palette + row(bits) * h + row(1) * h,
                  f"RT_ICON {icon_id}: {len(body)} bytes do not hold colours and mask")
        check(listed == expected_images, f"icon group lists {listed}")
        icons = sorted(name for kind, name in resources if kind == RT_ICON)
        check(len(icons) == 3, f"RT_ICON entries {icons}")

    # The version record.
    if check((RT_VERSION, 1) in resources, "no RT_VERSION 1"):
        language, body = resources[(RT_VERSION, 1)]
        key, fixed, _, children, end = version_node(body, 0)
        check(key == "VS_VERSION_INFO", f"version record key {key!r}")
        check(end == len(body), "version record length differs from its resource")
        signature, _, file_ms, file_ls, product_ms, product_ls = struct.unpack_from(
            "<IIIIII", fixed, 0)
        check(signature == 0xFEEF04BD, f"fixed file info signature {signature:#x}")
        packed = ((numbers[0] << 16) | numbers[1], (numbers[2] << 16) | numbers[3])
        check((file_ms, file_ls) == packed, f"file version {file_ms:#x} {file_ls:#x}")
        check((product_ms, product_ls) == packed, f"product version {product_ms:#x} {product_ls:#x}")
        (file_type,) = struct.unpack_from("<I", fixed, 36)
        check(file_type == 1, f"file type {file_type} is not an application")

        blocks = {child[0]: child for child in children}
        check(sorted(blocks) == ["StringFileInfo", "VarFileInfo"], f"blocks {sorted(blocks)}")
        tables = {table[0]: table for table in blocks.get("StringFileInfo", ("",) * 4)[3]}
        check(list(tables) == ["040904B0"], f"string tables {list(tables)}")
        strings = {s[0]: text(s[1]) for s in tables.get("040904B0", ("",) * 4)[3]}
        check(strings.get("FileVersion") == version_text,
              f"FileVersion {strings.get('FileVersion')!r}, not {version_text!r}")
        check(strings.get("ProductVersion") == version_text,
              f"ProductVersion {strings.get('ProductVersion')!r}, not {version_text!r}")
        for name in ("CompanyName", "FileDescription", "ProductName", "InternalName",
                     "OriginalFilename", "LegalCopyright"):
            check(strings.get(name), f"no {name}")
        check(strings.get("OriginalFilename") == "love-calculator.exe",
              f"OriginalFilename {strings.get('OriginalFilename')!r}")
        variables = {v[0]: v for v in blocks.get("VarFileInfo", ("",) * 4)[3]}
        translation = variables.get("Translation")
        if check(translation is not None, "no Translation"):
            check(translation[1] == struct.pack("<HH", 0x0409, 1200),
                  f"Translation {translation[1].hex()}")


if __name__ == "__main__":
    run(main)
