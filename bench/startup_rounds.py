# SPDX-License-Identifier: GPL-2.0-or-later
"""Runs start-up rounds inside one desktop session and summarises them: every round runs each
variant once (startup_watch.py), the order rotated from round to round, and the program is
compared with each other variant by the ratio of their times in the same round.

usage: startup_rounds.py --backend x11|wayland [--watch FRAME_WATCH] --runs N --out DIR
                         --label LABEL NAME=COMMAND...

The first NAME is the shipped program, the second the yardstick. Prints the table and writes
DIR/LABEL-rounds.txt (every run) and DIR/LABEL-summary.txt.
"""

import argparse
import math
import pathlib
import shlex
import statistics
import sys

from startup_watch import Progress, watch


def median_interval(values):
    """The median and a distribution-free interval of at least 95 % around it, from the order
    statistics the sign test gives (ranks k and n + 1 - k)."""
    ordered = sorted(values)
    n = len(ordered)
    k = 0
    # The largest k with P(B <= k - 1) <= 0.025 for B ~ Binomial(n, 1/2).
    cumulative = 0.0
    for i in range(n + 1):
        cumulative += math.comb(n, i) / 2**n
        if cumulative > 0.025:
            break
        k = i + 1
    if k == 0:
        return statistics.median(ordered), float("nan"), float("nan")
    return statistics.median(ordered), ordered[k - 1], ordered[n - k]


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--backend", choices=("x11", "wayland"), required=True)
    parser.add_argument("--watch", help="frame_watch, for the x11 backend")
    parser.add_argument("--runs", type=int, default=30)
    parser.add_argument("--out", required=True)
    parser.add_argument("--label", required=True)
    parser.add_argument("variants", nargs="+")
    arguments = parser.parse_args()
    variants = [(name, shlex.split(command))
                for name, command in (item.split("=", 1) for item in arguments.variants)]
    names = [name for name, _ in variants]
    out = pathlib.Path(arguments.out)
    out.mkdir(parents=True, exist_ok=True)

    def run(command):
        return watch(arguments.backend, command, arguments.watch)[0]

    for _, command in variants:  # warm the caches, and fail early
        run(command)
    results = {name: [] for name in names}
    progress = Progress(arguments.label, arguments.runs)
    with open(out / f"{arguments.label}-rounds.txt", "w") as log:
        for round_number in range(arguments.runs):
            shift = round_number % len(variants)
            for name, command in variants[shift:] + variants[:shift]:
                figures = run(command)
                results[name].append(figures)
                log.write(f"{round_number} {name} " +
                          " ".join(f"{k}={v:g}" for k, v in figures.items()) + "\n")
                log.flush()
            progress.round_done(round_number + 1)

    program, yardstick = names[0], names[1]
    frame = "first complete frame" if arguments.backend == "x11" else "first buffer"
    lines = [f"== {arguments.label}: {arguments.runs} rounds, order rotated ==",
             f"{'':<12} {frame:>22} {'program / this (95 % interval)':>32} "
             f"{'peak RSS':>10} {'program - this':>15}"]
    times = {name: [r["frame_ms"] for r in results[name]] for name in names}
    rss = {name: [r["peak_rss_kib"] for r in results[name]] for name in names}
    for name in names:
        median_time = statistics.median(times[name])
        median_rss = statistics.median(rss[name]) / 1024
        if name == program:
            ratio_text, difference_text = "-", "-"
        else:
            ratios = [p / v for p, v in zip(times[program], times[name])]
            middle, low, high = median_interval(ratios)
            ratio_text = f"{middle:.3f} ({low:.3f}-{high:.3f})"
            difference = statistics.median(p - v for p, v in zip(rss[program], rss[name]))
            difference_text = f"{difference / 1024:+.2f} MiB"
        lines.append(f"{name:<12} {median_time:>19.2f} ms {ratio_text:>32} "
                     f"{median_rss:>6.2f} MiB {difference_text:>15}")
    # Where the time goes on each side, where the backend shows more than one mark (on X11:
    # exec to mapped, to the first drawing, to the complete frame).
    marks = [key for key in results[program][0] if key.endswith("_ms") and key != "frame_ms"]
    marks.sort(key=lambda key: statistics.median(r[key] for r in results[program]))
    if len(marks) > 1:
        lines.append("medians (ms): " + " / ".join(key[:-3].replace("_", " ") for key in marks))
        for name in names:
            lines.append(f"  {name:<12} " + " ".join(
                f"{statistics.median(r[key] for r in results[name]):7.2f}" for key in marks))
    lines.append("per-round ratios program / " + yardstick + ": " +
                 " ".join(f"{p / v:.3f}" for p, v in zip(times[program], times[yardstick])))
    text = "\n".join(lines)
    print(text)
    (out / f"{arguments.label}-summary.txt").write_text(text + "\n")
    return 0


if __name__ == "__main__":
    sys.exit(main())
