# SPDX-License-Identifier: GPL-2.0-or-later
"""Where start-up goes, phase by phase: the instrumented builds of the program and of the
yardstick, run alternately (startup_watch.py) in one desktop session, their phase marks set
against exec, medians side by side.

usage: startup_phases.py --backend x11|wayland [--watch FRAME_WATCH] --runs N
                         PROGRAM_PHASES YARDSTICK_PHASES
"""

import argparse
import re
import statistics
import sys

from startup_watch import Progress, watch


def run(backend, frame_watch, program):
    figures, stderr = watch(backend, [program], frame_watch)
    start = int(figures["exec_ns"])
    phases = {name: (int(ns) - start) / 1e6
              for name, ns in re.findall(r"^phase (\S+) (\d+)$", stderr, re.M)}
    # What the watcher saw, from outside.
    for key, value in figures.items():
        if key.endswith("_ms") and key != "frame_ms":
            phases[key[:-3].replace("_", "-") + " (seen)"] = value
    return phases


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--backend", choices=("x11", "wayland"), required=True)
    parser.add_argument("--watch", help="frame_watch, for the x11 backend")
    parser.add_argument("--runs", type=int, default=30)
    parser.add_argument("program")
    parser.add_argument("yardstick")
    arguments = parser.parse_args()
    sides = {"program": arguments.program, "yardstick": arguments.yardstick}
    for program in sides.values():  # warm the caches
        run(arguments.backend, arguments.watch, program)
    results = {side: [] for side in sides}
    progress = Progress(f"{arguments.backend} phases", arguments.runs)
    for round_number in range(arguments.runs):
        order = list(sides) if round_number % 2 == 0 else list(reversed(sides))
        for side in order:
            results[side].append(run(arguments.backend, arguments.watch, sides[side]))
        progress.round_done(round_number + 1)
    names = []
    for side in sides:
        for phases in results[side]:
            for name in phases:
                if name not in names:
                    names.append(name)
    def order(name):
        for side in sides:  # the program's time first, the yardstick's for its own marks
            values = [r[name] for r in results[side] if name in r]
            if values:
                return statistics.median(values)
    names.sort(key=order)
    print(f"median ms after exec, {arguments.runs} alternating runs each")
    print(f"{'phase':<24} {'program':>9} {'yardstick':>10}")
    for name in names:
        cells = []
        for side in sides:
            values = [r[name] for r in results[side] if name in r]
            cells.append(f"{statistics.median(values):.2f}" if values else "-")
        print(f"{name:<24} {cells[0]:>9} {cells[1]:>10}")
    return 0


if __name__ == "__main__":
    sys.exit(main())
