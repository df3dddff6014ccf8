#!/usr/bin/env python3
# SPDX-License-Identifier: GPL-2.0-or-later
"""A long paste as a user makes it, in the program's first box and in a plain line edit.

Run inside a desktop session (tests/session/run-session --backend x11|wayland --wm), it puts a
name of CLUSTERS Devanagari clusters "क्ष" on the clipboard from another process (xclip or
wl-copy), starts love_paste_watch with the program's window or with the plain one, and presses
Ctrl+V in the focused box (xdotool or wtype). love_paste_watch times it from inside (see
paste_watch.cpp); rounds rotate the order, with the faces for Devanagari as installed and hidden
through a fontconfig file of our own. Prints one line a round and the medians:

    bench/paste_rounds.py --build build/release [--rounds N] [--clusters N] [--linger SECONDS]
                          [--face installed|hidden|both]
"""
import argparse
import os
import shutil
import statistics
import subprocess
import sys
import tempfile
import time

CLUSTER = "\u0915\u094d\u0937"
VARIANTS = ("program", "plain")
# What one paste may take at most before the round counts as stuck.
PASTE_TIMEOUT = 600


def devanagari_families():
    """The families fontconfig has a face of that covers the cluster's characters."""
    charset = " ".join(f"{ord(c):x}" for c in CLUSTER)
    found = subprocess.run(["fc-list", f":charset={charset}", "family"], capture_output=True,
                           text=True, check=True).stdout
    return sorted({line.split(",")[0].strip() for line in found.splitlines() if line.strip()})


def hiding_configuration(folder, families):
    """A fontconfig file: the system's configuration without those families."""
    path = os.path.join(folder, "hidden-devanagari.conf")
    patterns = "".join(f"<pattern><patelt name=\"family\"><string>{family}</string></patelt>"
                       f"</pattern>" for family in families)
    with open(path, "w", encoding="utf-8") as out:
        out.write('<?xml version="1.0"?>\n<!DOCTYPE fontconfig SYSTEM "urn:fontconfig:fonts.dtd">\n'
                  '<fontconfig><include ignore_missing="no">fonts.conf</include>'
                  f"<selectfont><rejectfont>{patterns}</rejectfont></selectfont></fontconfig>\n")
    return path


class Clipboard:
    """The text offered on the clipboard by another process for the time of the with block."""

    def __init__(self, wayland, path):
        self.command = (["wl-copy", "--foreground", "--type", "text/plain;charset=utf-8"]
                        if wayland else ["xclip", "-quiet", "-selection", "clipboard",
                                         "-target", "UTF8_STRING"])
        self.path = path
        self.process = None

    def __enter__(self):
        with open(self.path, "rb") as text:
            self.process = subprocess.Popen(self.command, stdin=text, stdout=subprocess.DEVNULL,
                                            stderr=subprocess.DEVNULL)
        time.sleep(0.3)
        return self

    def __exit__(self, *exc):
        self.process.terminate()
        self.process.wait()


def press_paste(wayland, pid):
    if wayland:
        # sway gives a new window the focus.
        subprocess.run(["wtype", "-M", "ctrl", "v", "-m", "ctrl"], check=True)
        return
    window = subprocess.run(["xdotool", "search", "--sync", "--onlyvisible", "--pid", str(pid)],
                            capture_output=True, text=True, check=True, timeout=30)
    window_id = window.stdout.split()[0]
    subprocess.run(["xdotool", "windowactivate", "--sync", window_id], check=False, timeout=30)
    time.sleep(0.3)
    subprocess.run(["xdotool", "key", "--clearmodifiers", "ctrl+v"], check=True)


def one_paste(watch, variant, environment, wayland, linger):
    process = subprocess.Popen([watch, variant, "--linger", str(linger)], env=environment,
                               stdout=subprocess.PIPE, stderr=subprocess.DEVNULL, text=True)
    try:
        if process.stdout.readline().strip() != "ready":
            raise RuntimeError(f"love_paste_watch {variant} did not start")
        # Let the window map and settle before the key comes.
        time.sleep(1)
        press_paste(wayland, process.pid)
        line = process.stdout.readline()
        process.wait(timeout=PASTE_TIMEOUT)
    except subprocess.TimeoutExpired:
        process.kill()
        process.wait()
        return None
    fields = line.split()
    return {fields[i]: float(fields[i + 1]) for i in range(0, len(fields) - 1, 2)}


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--build", required=True)
    parser.add_argument("--rounds", type=int, default=5)
    parser.add_argument("--clusters", type=int, default=1_000_000)
    parser.add_argument("--linger", type=float, default=2)
    parser.add_argument("--face", choices=("installed", "hidden", "both"), default="both")
    args = parser.parse_args()
    watch = os.path.join(args.build, "bench", "love_paste_watch")
    wayland = bool(os.environ.get("WAYLAND_DISPLAY")) and not os.environ.get("DISPLAY")
    families = devanagari_families()
    faces = ("installed", "hidden") if args.face == "both" else (args.face,)
    if "installed" in faces and not families:
        sys.exit("paste_rounds: no face for Devanagari is installed (Debian has one in "
                 "fonts-lohit-deva); run with --face hidden, or install one")
    work = tempfile.mkdtemp(prefix="paste-rounds.")
    try:
        text_path = os.path.join(work, "name.txt")
        with open(text_path, "w", encoding="utf-8") as out:
            out.write(CLUSTER * args.clusters)
        hidden_conf = hiding_configuration(work, families)
        backend = "Wayland" if wayland else "X11"
        print(f"{backend}, {args.clusters} clusters ({len(CLUSTER) * args.clusters} UTF-16 "
              f"units), faces for Devanagari: {', '.join(families) or 'none'}", flush=True)
        for face in faces:
            environment = dict(os.environ)
            if face == "hidden" and families:
                environment["FONTCONFIG_FILE"] = hidden_conf
            results = {variant: [] for variant in VARIANTS}
            ratios = []
            for round_number in range(args.rounds):
                order = VARIANTS if round_number % 2 == 0 else VARIANTS[::-1]
                this_round = {}
                for variant in order:
                    with Clipboard(wayland, text_path):
                        this_round[variant] = one_paste(watch, variant, environment, wayland,
                                                        args.linger)
                for variant in VARIANTS:
                    result = this_round[variant]
                    shown = ("stuck" if result is None else
                             f"to-idle {result['to-idle']:.0f} ms, later paints "
                             f"{result['later-paints']:.0f}, longest {result['longest-later']:.0f} ms, "
                             f"busy {result['later-busy'] / (10 * args.linger):.0f} %")
                    print(f"  face {face}, round {round_number + 1}, {variant}: {shown}",
                          flush=True)
                    if result is not None:
                        results[variant].append(result)
                if all(this_round[v] is not None for v in VARIANTS):
                    ratios.append(this_round["program"]["to-idle"] / this_round["plain"]["to-idle"])
            for variant in VARIANTS:
                done = results[variant]
                if not done:
                    print(f"face {face}, {variant}: every round stuck past {PASTE_TIMEOUT} s")
                    continue
                print(f"face {face}, {variant}: key to idle median "
                      f"{statistics.median(r['to-idle'] for r in done):.0f} ms (key to text "
                      f"{statistics.median(r['key-to-text'] for r in done):.0f}, first paint "
                      f"{statistics.median(r['first-paint'] for r in done):.0f}); each later "
                      f"paint up to {statistics.median(r['longest-later'] for r in done):.0f} ms, "
                      f"busy painting "
                      f"{statistics.median(r['later-busy'] for r in done) / (10 * args.linger):.0f} %"
                      f" of the next {args.linger:g} s; {len(done)} rounds", flush=True)
            if ratios:
                print(f"face {face}: program / plain, key to idle, median of {len(ratios)} "
                      f"paired rounds {statistics.median(ratios):.3f} "
                      f"(range {min(ratios):.3f}-{max(ratios):.3f})", flush=True)
    finally:
        shutil.rmtree(work)


if __name__ == "__main__":
    main()
