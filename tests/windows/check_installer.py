# SPDX-License-Identifier: GPL-2.0-or-later
"""The Windows installer as a user meets it, under Wine: installed without administrator rights
(msiexec /i), the program started from its Start-menu entry, a later version installed over it,
then removed again (msiexec /x), after which the prefix holds what it held before.

    check_installer.py MSI WXS WIXL EXECUTABLE ICON

MSI is the installer, WXS the source it was made from and WIXL the tool that made it: the later
version is made from WXS with another version and product code. EXECUTABLE and ICON are the
files the installer should put in place and show. Runs under wine_session.py run, in a session
of session/run-session. Wine runs with a home folder of its own that must stay empty: Wine's
menu builder, which would write the Start-menu entry into the desktop's menus there, is kept
off by wine_session.py.
"""

import os
import re
import subprocess
import sys
import tempfile

from checks import check, require, run
from wine_real_run import WAIT_SECONDS, WINDOW_TITLE, wait_until
from wine_session import windows_path
from x11 import X11, xdotool

PRODUCT_NAME = "Love calculator"
REGISTRY_KEY = "HKCU\\Software\\Love calculator"
UNINSTALL = "Software\\Microsoft\\Windows\\CurrentVersion\\Uninstall"
# Windows Installer's own folders, which it makes at its first use and keeps, as on Windows.
INSTALLER_FOLDERS = re.compile(r"^drive_c/(windows|users/[^/]+/AppData/Roaming/Microsoft)/"
                               r"Installer/$")
# What the prefix's own running changes by itself, whatever is installed: its registry files,
# which wineserver rewrites, and the installer's logs and temporary files.
CHURN = re.compile(r"^(user\.reg|system\.reg|userdef\.reg|\.update-timestamp|"
                   r"drive_c/windows/temp/.*|drive_c/users/[^/]+/(AppData/Local/)?Temp/.*)$")


class Wine:
    def __init__(self, home):
        self.prefix = os.environ["WINEPREFIX"]
        # The X server's GL driver keeps a shader cache in the home folder for whatever program
        # starts, Wine's display driver among them: off, so that the folder shows what Wine
        # itself writes.
        self.environment = dict(os.environ, HOME=home, MESA_SHADER_CACHE_DISABLE="true")
        for name in ("XDG_DATA_HOME", "XDG_CONFIG_HOME", "XDG_CACHE_HOME", "XDG_DATA_DIRS"):
            self.environment.pop(name, None)

    def run(self, *command, check_status=True):
        result = subprocess.run(["wine", *command], env=self.environment, capture_output=True,
                                text=True, errors="replace")
        if check_status:
            require(result.returncode == 0,
                    f"wine {' '.join(command)} ended with status {result.returncode}: "
                    f"{result.stderr.strip()[-2000:]}")
        return result

    def unix_path(self, windows):
        result = subprocess.run(["winepath", "-u", windows], env=self.environment,
                                capture_output=True, text=True, check=True)
        return result.stdout.strip()

    def folder(self, variable):
        """A folder of the user's profile, as Windows names it to programs."""
        value = self.run("cmd", "/c", f"echo %{variable}%").stdout.strip()
        require(value and "%" not in value, f"Windows names no {variable}: {value!r}")
        return self.unix_path(value)

    def installed_programs(self):
        """Windows's list of installed programs: the names under the Uninstall keys, the user's
        and the machine's, read from the files reg export writes (Wine hands a Windows
        program's console output to a pipe empty)."""
        names = []
        with tempfile.TemporaryDirectory(prefix="uninstall-keys.") as folder:
            for root in ("HKCU", "HKLM"):
                exported = os.path.join(folder, f"{root}.reg")
                result = self.run("reg", "export", f"{root}\\{UNINSTALL}",
                                  windows_path(exported), "/y", check_status=False)
                if result.returncode != 0 or not os.path.exists(exported):
                    continue
                with open(exported, "rb") as file:
                    data = file.read()
                text = data.decode("utf-16" if data.startswith(b"\xff\xfe") else "utf-8",
                                   errors="replace")
                names += re.findall(r'^"DisplayName"="(.*)"\s*$', text, re.M)
        return names

    def registry_key_exists(self, key):
        return self.run("reg", "query", key, check_status=False).returncode == 0

    def wait(self):
        subprocess.run(["wineserver", "-w"], env=self.environment, check=True)


def files_of(folder):
    listing = set()
    for root, folders, files in os.walk(folder):
        for name in folders + files:
            path = os.path.relpath(os.path.join(root, name), folder)
            listing.add(path + ("/" if name in folders else ""))
    return listing


def same_bytes(first, second):
    with open(first, "rb") as one, open(second, "rb") as other:
        return one.read() == other.read()


def wait_for_window():
    display = X11()

    def shown():
        return ", ".join(repr(display.title(window)) for window in display.windows()) or "nothing"
    return wait_until(lambda: f"the window {WINDOW_TITLE!r}; the screen shows {shown()}",
                      lambda: next(iter(display.windows(WINDOW_TITLE)), None))


def later_installer(wxs, wixl, folder):
    """The same installer as the next version would make it: a higher version, a product code
    of its own, the same upgrade code."""
    with open(wxs, encoding="utf-8") as source:
        text = source.read()
    version = re.search(r'<Product [^>]*Version="(\d+)\.(\d+)\.(\d+)"', text, re.S)
    require(version, f"{wxs} names no product version")
    major, minor, build = (int(part) for part in version.groups())
    text = re.sub(r'(<Product [^>]*Version=")[^"]*"', rf'\g<1>{major}.{minor}.{build + 1}"',
                  text, count=1, flags=re.S)
    text = re.sub(r'(<Product [^>]*Id=")[^"]*"', r'\g<1>8D0F1F7E-3B7A-4F8E-9C51-6A1E2B9F0C42"',
                  text, count=1, flags=re.S)
    later_wxs = os.path.join(folder, "later.wxs")
    with open(later_wxs, "w", encoding="utf-8") as out:
        out.write(text)
    later_msi = os.path.join(folder, "later.msi")
    # Where the installer was made: the source names its files relative to that folder.
    subprocess.run([wixl, "--arch", "x64", "-o", later_msi, later_wxs], check=True,
                   capture_output=True, cwd=os.path.dirname(os.path.abspath(wxs)))
    return later_msi, f"{major}.{minor}.{build + 1}"


def main():
    msi, wxs, wixl, executable, icon = sys.argv[1:6]
    with tempfile.TemporaryDirectory(prefix="installer-home.") as home, \
            tempfile.TemporaryDirectory(prefix="installer-later.") as scratch:
        wine = Wine(home)
        local = wine.folder("LOCALAPPDATA")
        start_menu = os.path.join(wine.folder("APPDATA"), "Microsoft", "Windows", "Start Menu",
                                  "Programs")
        install_dir = os.path.join(local, "Programs", "Love calculator")
        shortcut = os.path.join(start_menu, "Love calculator.lnk")
        wine.wait()
        before = files_of(wine.prefix)
        require(PRODUCT_NAME not in wine.installed_programs(),
                "the prefix lists Love calculator as installed before the installer ran")

        # msiexec /i as the user, without a dialog: per user, it asks for no rights.
        wine.run("msiexec", "/i", windows_path(msi), "/qn")
        installed = os.path.join(install_dir, "love-calculator.exe")
        require(os.path.isfile(installed), f"no {installed} after msiexec /i")
        check(same_bytes(installed, executable),
              f"the installed {installed} is not the built {executable}")
        for name in ("SOURCE.txt", os.path.join("LICENSES", "love-calculator-GPL-2.0.txt")):
            check(os.path.isfile(os.path.join(install_dir, name)), f"{name} was not installed")
        listed = wine.installed_programs()
        check(PRODUCT_NAME in listed, f"the installed programs lack Love calculator: {listed}")
        require(os.path.isfile(shortcut), f"no Start-menu entry {shortcut}; the menu holds "
                f"{sorted(files_of(start_menu)) if os.path.isdir(start_menu) else 'nothing'}")
        # The entry's icon, kept by Windows Installer, is the program's.
        icons = [os.path.join(root, name) for root, _, files in
                 os.walk(os.path.join(wine.prefix, "drive_c"))
                 for name in files if name.lower().endswith(".ico")]
        check(any(same_bytes(found, icon) for found in icons),
              f"no icon of the Start-menu entry is the program's: {icons}")
        with open(shortcut, "rb") as link:
            data = link.read()
        check(any(os.path.basename(found).encode("utf-16-le") in data
                  or os.path.basename(found).encode() in data for found in icons),
              "the Start-menu entry names none of the installer's icons")

        # Started from the entry, as a double-click in the menu starts it.
        starting = subprocess.Popen(["wine", "start", "/unix", shortcut], env=wine.environment,
                                    stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        window = wait_for_window()
        width = X11().geometry(window)[2]
        check(width >= 565,
              f"the window the entry opened is {width} pixels wide, not the program's 565")
        xdotool("windowclose", window)
        starting.wait(timeout=WAIT_SECONDS)
        wine.run("taskkill", "/f", "/im", "love-calculator.exe", check_status=False)
        wine.wait()

        # A later version replaces this one: one entry in the list, the later one's files.
        later_msi, later_version = later_installer(wxs, wixl, scratch)
        wine.run("msiexec", "/i", windows_path(later_msi), "/qn")
        listed = wine.installed_programs()
        check(listed.count(PRODUCT_NAME) == 1,
              f"after the later version's install the list holds {listed}, not one entry")
        check(os.path.isfile(installed), "the later version's install left no program")

        # msiexec /x removes it, and leaves the prefix as it was.
        wine.run("msiexec", "/x", windows_path(later_msi), "/qn")
        wine.wait()
        check(PRODUCT_NAME not in wine.installed_programs(),
              "the installed programs still list Love calculator after msiexec /x")
        check(not os.path.exists(install_dir), f"{install_dir} is still there after msiexec /x")
        check(not os.path.exists(shortcut), "the Start-menu entry is still there")
        check(not wine.registry_key_exists(REGISTRY_KEY), f"{REGISTRY_KEY} is still there")
        after = files_of(wine.prefix)
        left = sorted(path for path in after - before
                      if not CHURN.match(path) and not INSTALLER_FOLDERS.match(path))
        check(not left, f"msiexec /x left behind: {left}")
        in_home = sorted(files_of(home))
        check(not in_home, f"Wine wrote into the home folder: {in_home}")
        print(f"installed, started from the Start menu, replaced by {later_version} and removed")


if __name__ == "__main__":
    run(main)
