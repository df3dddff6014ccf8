"""Where start-up goes, phase by phase: the instrumented builds of the program and of the
yardstick, run alternately through frame_watch in one desktop session, their phase marks set
against exec, medians side by side.

usage: startup_phases.py --watch FRAME_WATCH --runs N PROGRAM_PHASES YARDSTICK_PHASES
"""

import argparse
import re
import statistics
import subprocess
import sys

CARET_MASK = "74,139,12,27"
WATCHED = ("mapped", "first_drawn", "first_complete")


def run(frame_watch, program):
    result = subprocess.run([frame_watch, "--mask", CARET_MASK, "--", program],
                            capture_output=True, text=True, timeout=60)
    if result.returncode != 0:
        raise RuntimeError(f"{program}: {result.stderr.strip()}")
    figures = dict(re.findall(r"(\w+)=([\d.]+)", result.stdout))
    start = int(figures["exec_ns"])
    phases = {name: (int(ns) - start) / 1e6
              for name, ns in re.findall(r"^phase (\S+) (\d+)$", result.stderr, re.M)}
    for name in WATCHED:
        phases[name.replace("_", "-") + " (seen)"] = float(figures[f"{name}_ms"])
    return phases


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--watch", required=True)
    parser.add_argument("--runs", type=int, default=30)
    parser.add_argument("program")
    parser.add_argument("yardstick")
    arguments = parser.parse_args()
    sides = {"program": arguments.program, "yardstick": arguments.yardstick}
    for program in sides.values():  # warm the caches
        run(arguments.watch, program)
    results = {side: [] for side in sides}
    for round_number in range(arguments.runs):
        order = list(sides) if round_number % 2 == 0 else list(reversed(sides))
        for side in order:
            results[side].append(run(arguments.watch, sides[side]))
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
