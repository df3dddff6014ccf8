# SPDX-License-Identifier: GPL-2.0-or-later
"""Failures gathered over one test's run and reported together at its end."""

failures = []


def check(condition, message):
    if not condition:
        failures.append(message)
    return condition


def report(summary=""):
    for failure in failures:
        print("FAIL:", failure)
    print(f"{summary}{len(failures)} failures")
    return 1 if failures else 0
