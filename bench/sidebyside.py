#!/usr/bin/env python3
"""Times commands side by side, for machines without hyperfine.

    bench/sidebyside.py [--runs N] [--warmup N] [--name NAME COMMAND]...

Each command runs through the shell with its output read from a pipe (as hyperfine's
--output=pipe), the commands taking turns run by run, so that a change in the machine's load
falls on all of them alike. Prints a Markdown table: mean, standard deviation, fastest run and
the mean relative to the first command. A command's exit status is not judged.
"""
import argparse
import statistics
import subprocess
import sys
import time


def timed(command):
    start = time.perf_counter()
    process = subprocess.Popen(command, shell=True, stdout=subprocess.PIPE, stderr=subprocess.DEVNULL)
    while process.stdout.read(1 << 16):
        pass
    process.wait()
    return (time.perf_counter() - start) * 1000


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--runs", type=int, default=10)
    parser.add_argument("--warmup", type=int, default=2)
    parser.add_argument("--name", nargs=2, action="append", metavar=("NAME", "COMMAND"), required=True)
    options = parser.parse_args()
    commands = options.name
    for _ in range(options.warmup):
        for _, command in commands:
            timed(command)
    times = [[] for _ in commands]
    for _ in range(options.runs):
        for index, (_, command) in enumerate(commands):
            times[index].append(timed(command))
    first = statistics.mean(times[0])
    print("| command | mean [ms] | ± [ms] | fastest [ms] | relative |")
    print("|:---|---:|---:|---:|---:|")
    for (name, _), runs in zip(commands, times):
        spread = statistics.stdev(runs) if len(runs) > 1 else 0.0
        mean = statistics.mean(runs)
        print(f"| `{name}` | {mean:.1f} | {spread:.1f} | {min(runs):.1f} | {mean / first:.2f} |")
    sys.stdout.flush()


if __name__ == "__main__":
    main()
