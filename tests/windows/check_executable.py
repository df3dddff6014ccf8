# SPDX-License-Identifier: GPL-2.0-or-later
"""Reads love-calculator.exe back as Windows loads it (Debian's python3-pefile): a 64-bit
program of the Windows GUI subsystem that imports Windows's own DLLs only, so that it runs
alone, with the icon group and version record in its resource section as the resource tests
expect them of the compiled script.

usage: check_executable.py EXECUTABLE ICO_FILE PROJECT_VERSION
"""

import os
import sys

import pefile

from check_windows_resources import check_resources
from checks import check, run

# DLLs that every Windows 10 and 11 has in System32 (the oldest Windows Qt 6 runs on), and the
# API sets it resolves (api-ms-win-...); the program must need no other: no MinGW runtime, no Qt.
WINDOWS_DLLS = {
    "advapi32.dll", "authz.dll", "bcrypt.dll", "comdlg32.dll", "crypt32.dll", "d2d1.dll",
    "d3d11.dll", "d3d12.dll", "d3d9.dll", "dwmapi.dll", "dwrite.dll", "dxgi.dll", "gdi32.dll",
    "imm32.dll", "kernel32.dll", "mpr.dll", "msvcrt.dll", "netapi32.dll", "ole32.dll",
    "oleaut32.dll", "opengl32.dll", "setupapi.dll", "shcore.dll", "shell32.dll", "shlwapi.dll",
    "user32.dll", "userenv.dll", "uxtheme.dll", "version.dll", "winmm.dll", "ws2_32.dll",
    "wtsapi32.dll",
}
API_SET = "api-ms-win-"
IMAGE_FILE_MACHINE_AMD64 = 0x8664
IMAGE_SUBSYSTEM_WINDOWS_GUI = 2


def resources_of(pe):
    """{(type, name): (language, bytes)} of the resource section, as read_res gives a .res."""
    found = {}
    if not check(hasattr(pe, "DIRECTORY_ENTRY_RESOURCE"), "it has no resource section"):
        return found
    for kind in pe.DIRECTORY_ENTRY_RESOURCE.entries:
        for name in kind.directory.entries:
            for language in name.directory.entries:
                entry = language.data.struct
                key = (kind.id if kind.name is None else str(kind.name),
                       name.id if name.name is None else str(name.name))
                check(key not in found, f"resource {key} in more than one language")
                found[key] = (language.id, pe.get_data(entry.OffsetToData, entry.Size))
    return found


def main():
    executable, ico_file, project_version = sys.argv[1:4]
    pe = pefile.PE(executable)
    check(pe.FILE_HEADER.Machine == IMAGE_FILE_MACHINE_AMD64,
          f"machine {pe.FILE_HEADER.Machine:#x}, not x86-64")
    check(pe.OPTIONAL_HEADER.Subsystem == IMAGE_SUBSYSTEM_WINDOWS_GUI,
          f"subsystem {pe.OPTIONAL_HEADER.Subsystem}, not the Windows GUI")
    check(not hasattr(pe, "DIRECTORY_ENTRY_DELAY_IMPORT"), "it delay-loads DLLs")
    imports = sorted(entry.dll.decode().lower() for entry in pe.DIRECTORY_ENTRY_IMPORT)
    print("imports:", " ".join(imports))
    others = [dll for dll in imports if dll not in WINDOWS_DLLS and not dll.startswith(API_SET)]
    check(not others, f"it needs DLLs that Windows lacks: {' '.join(others)}")
    check("kernel32.dll" in imports and "user32.dll" in imports,
          "it imports no kernel32.dll and user32.dll: not read as Windows loads it")
    # Stripped: no symbol table, no debug sections.
    check(pe.FILE_HEADER.PointerToSymbolTable == 0, "it carries a symbol table")
    debug_sections = [section.Name.rstrip(b"\0").decode() for section in pe.sections
                      if section.Name.startswith(b".debug") or section.Name.startswith(b"/")]
    check(not debug_sections, f"it carries debug sections {debug_sections}")

    resources = resources_of(pe)
    check_resources(resources, ico_file, project_version)
    size = os.path.getsize(executable)
    print(f"{size / 1e6:.1f} MB, {len(imports)} DLLs, {len(resources)} resources")


if __name__ == "__main__":
    run(main)
