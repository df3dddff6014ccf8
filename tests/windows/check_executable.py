# SPDX-License-Identifier: GPL-2.0-or-later
"""Reads love-calculator.exe back as Windows loads it (Debian's python3-pefile): a 64-bit
program of the Windows GUI subsystem that imports Windows's own DLLs only, so that it runs
alone, with the icon group and version record in its resource section as the resource tests
expect them of the compiled script, and the one application manifest Windows reads at start:
the Windows versions it is made for, 7 to 11, and the DPI awareness Qt 6 sets at run time.

usage: check_executable.py EXECUTABLE ICO_FILE PROJECT_VERSION
"""

import os
import sys
import xml.etree.ElementTree as ElementTree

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
# The manifest Windows reads when it starts a program: RT_MANIFEST,
# CREATEPROCESS_MANIFEST_RESOURCE_ID.
RT_MANIFEST, CREATEPROCESS_MANIFEST = 24, 1
# The supportedOS ids Microsoft gives each Windows (its "Application manifests" page).
SUPPORTED_OS = {
    "{35138b9a-5d96-4fbd-8e2d-a2440225f93a}": "Windows 7",
    "{4a2f28e3-53b9-4441-ba9c-d69d4a4a6e38}": "Windows 8",
    "{1f676c76-80e1-4239-95bb-83d0f6d0da78}": "Windows 8.1",
    "{8e0f7a12-bfb3-4fe8-b9a5-48fd50a15a9a}": "Windows 10 and 11",
}
ASM_V1 = "{urn:schemas-microsoft-com:asm.v1}"
ASM_V3 = "{urn:schemas-microsoft-com:asm.v3}"
COMPATIBILITY = "{urn:schemas-microsoft-com:compatibility.v1}"
SETTINGS_2005 = "{http://schemas.microsoft.com/SMI/2005/WindowsSettings}"
SETTINGS_2016 = "{http://schemas.microsoft.com/SMI/2016/WindowsSettings}"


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


def check_manifest(resources):
    """The application manifest: one, where Windows looks for it, well-formed XML that names
    Windows 7 to 11 and, as Qt 6 sets it at run time (qwindowsintegration.cpp), per-monitor
    version 2 DPI awareness, per monitor (Qt 6.4's fallback) where Windows reads only the older
    setting; and the rights of whoever starts it."""
    manifests = sorted(name for kind, name in resources if kind == RT_MANIFEST)
    check(manifests == [CREATEPROCESS_MANIFEST],
          f"RT_MANIFEST resources {manifests}, not the one named {CREATEPROCESS_MANIFEST}")
    if (RT_MANIFEST, CREATEPROCESS_MANIFEST) not in resources:
        return
    text = resources[(RT_MANIFEST, CREATEPROCESS_MANIFEST)][1]
    try:
        assembly = ElementTree.fromstring(text)
    except ElementTree.ParseError as error:
        check(False, f"the manifest is not well-formed XML: {error}")
        return
    check(assembly.tag == f"{ASM_V1}assembly" and assembly.get("manifestVersion") == "1.0",
          f"the manifest's root is {assembly.tag} version {assembly.get('manifestVersion')}")
    listed = [element.get("Id") for element in
              assembly.iterfind(f"{COMPATIBILITY}compatibility/{COMPATIBILITY}application/"
                                f"{COMPATIBILITY}supportedOS")]
    named = [SUPPORTED_OS.get(guid, guid) for guid in listed]
    check(sorted(listed) == sorted(SUPPORTED_OS) and len(set(listed)) == len(listed),
          f"the manifest names {named}, not {sorted(SUPPORTED_OS.values())}")

    settings = f"{ASM_V3}application/{ASM_V3}windowsSettings/"
    awareness = [element.text for element in
                 assembly.iterfind(f"{settings}{SETTINGS_2016}dpiAwareness")]
    check(awareness == ["PerMonitorV2"],
          f"dpiAwareness {awareness}, not the per-monitor version 2 Qt 6 sets")
    older = [element.text for element in assembly.iterfind(f"{settings}{SETTINGS_2005}dpiAware")]
    check(older == ["true/pm"], f"dpiAware {older}, not per monitor (true/pm)")
    levels = [(element.get("level"), element.get("uiAccess")) for element in assembly.iterfind(
        f"{ASM_V3}trustInfo/{ASM_V3}security/{ASM_V3}requestedPrivileges/"
        f"{ASM_V3}requestedExecutionLevel")]
    check(levels == [("asInvoker", "false")],
          f"requested execution level {levels}, not asInvoker without UI access")
    print(f"manifest: {', '.join(named)}; DPI awareness {awareness[0] if awareness else None}")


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
    check_manifest(resources)
    size = os.path.getsize(executable)
    print(f"{size / 1e6:.1f} MB, {len(imports)} DLLs, {len(resources)} resources")


if __name__ == "__main__":
    run(main)
