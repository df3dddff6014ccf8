"""Runs start-up rounds inside one desktop session and summarises them: every round runs each
variant once through frame_watch, the order rotated from round to round, and the program is
compared with each other variant by the ratio of their times in the same round.

usage: startup_rounds.py --watch FRAME_WATCH --runs N --out DIR --label LABEL NAME=COMMAND...

The first NAME is the shipped program, the second the yardstick. Prints the table and writes
DIR/LABEL-rounds.txt (every run) and DIR/LABEL-summary.txt.
"""

import argparse
import math
import pathlib
import re
import shlex
import statistics
import subprocess
import sys

# The caret of the focused first text box, which blinks: left out of every comparison.
CARET_MASK = "74,139,12,27"


def watch(frame_watch, command):
    result = subprocess.run([frame_watch, "--mask", CARET_MASK, "--", *shlex.split(command)],
                            capture_output=True, text=True, timeout=60)
    if result.returncode != 0:
        raise RuntimeError(f"{command}: {result.stderr.strip()}")
    return {key: float(value) for key, value in re.findall(r"(\w+)=([\d.]+)", result.stdout)}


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
    parser.add_argument("--watch", required=True)
    parser.add_argument("--runs", type=int, default=30)
    parser.add_argument("--out", required=True)
    parser.add_argument("--label", required=True)
    parser.add_argument("variants", nargs="+")
    arguments = parser.parse_args()
    variants = [item.split("=", 1) for item in arguments.variants]
    names = [name for name, _ in variants]
    out = pathlib.Path(arguments.out)
    out.mkdir(parents=True, exist_ok=True)

    for _, command in variants:  # warm the caches, and fail early
        watch(arguments.watch, command)
    results = {name: [] for name in names}
    with open(out / f"{arguments.label}-rounds.txt", "w") as log:
        for round_number in range(arguments.runs):
            shift = round_number % len(variants)
            for name, command in variants[shift:] + variants[:shift]:
                figures = watch(arguments.watch, command)
                results[name].append(figures)
                log.write(f"{round_number} {name} " +
                          " ".join(f"{k}={v:g}" for k, v in figures.items()) + "\n")
                log.flush()

    program, yardstick = names[0], names[1]
    lines = [f"== {arguments.label}: {arguments.runs} rounds, order rotated ==",
             f"{'':<12} {'first complete frame':>22} {'program / this (95 % interval)':>32} "
             f"{'peak RSS':>10} {'program - this':>15}"]
    times = {name: [r["first_complete_ms"] for r in results[name]] for name in names}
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
    # Where the time goes on each side: exec to mapped, mapped to first drawing, to complete.
    lines.append("medians (ms): mapped / first drawn / complete")
    for name in names:
        mapped = statistics.median(r["mapped_ms"] for r in results[name])
        drawn = statistics.median(r["first_drawn_ms"] for r in results[name])
        lines.append(f"  {name:<12} {mapped:7.2f} {drawn:7.2f} {statistics.median(times[name]):7.2f}")
    lines.append("per-round ratios program / " + yardstick + ": " +
                 " ".join(f"{p / v:.3f}" for p, v in zip(times[program], times[yardstick])))
    text = "\n".join(lines)
    print(text)
    (out / f"{arguments.label}-summary.txt").write_text(text + "\n")
    return 0


if __name__ == "__main__":
    sys.exit(main())
