#!/usr/bin/python3
"""Alternates launches of two programs (say, builds before and after a change) one by one and prints the median of
each: on a machine whose speed wanders, the only fair comparison.

    tests/bench/alternate.py --launches 11 -- A_PROGRAM ARGS... -- B_PROGRAM ARGS...
        times each whole process, from its start to its end, its output sent to /dev/null
    tests/bench/alternate.py --launches 11 --benchmark NAME -- A/core_benchmark -- B/core_benchmark
        runs only the Google Benchmark NAME in each launch and takes its time (a ...FirstInProcess benchmark then
        times its one go in a fresh process)
"""
import argparse
import json
import os
import statistics
import subprocess
import sys
import time


def split_commands(rest):
    commands, current = [], None
    for word in rest:
        if word == "--":
            current = []
            commands.append(current)
        elif current is not None:
            current.append(word)
    if len(commands) != 2 or not all(commands):
        sys.exit("give two programs, each after --")
    return commands


def one_launch(command, benchmark):
    env = dict(os.environ)
    env.setdefault("QT_QPA_PLATFORM", "offscreen")
    if benchmark:
        command = command + [f"--benchmark_filter=^{benchmark}(/|$)", "--benchmark_format=json"]
    # A whole process's output goes to /dev/null: read through a pipe, its time would be the reader's too.
    output = subprocess.PIPE if benchmark else subprocess.DEVNULL
    start = time.perf_counter()
    done = subprocess.run(command, env=env, stdout=output, stderr=subprocess.DEVNULL, check=True)
    elapsed = (time.perf_counter() - start) * 1000.0
    if not benchmark:
        return elapsed
    runs = [r for r in json.loads(done.stdout)["benchmarks"] if r.get("run_type", "iteration") == "iteration"]
    if not runs:
        sys.exit(f"no benchmark {benchmark} in {command[0]}")
    unit = {"ns": 1e-6, "us": 1e-3, "ms": 1.0, "s": 1000.0}[runs[0].get("time_unit", "ns")]
    return statistics.median(r["real_time"] for r in runs) * unit


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("--launches", type=int, default=11, help="launches of each program")
    parser.add_argument("--benchmark", help="the one Google Benchmark to run and time in each launch")
    args, rest = parser.parse_known_args()
    commands = split_commands(rest)
    times = [[], []]
    for _ in range(args.launches):
        for which, command in enumerate(commands):
            times[which].append(one_launch(command, args.benchmark))
    for which, command in enumerate(commands):
        spread = f"{min(times[which]):.2f}-{max(times[which]):.2f}"
        print(f"{'AB'[which]}: median {statistics.median(times[which]):.2f} ms (range {spread}) {' '.join(command)}")
    print(f"B/A: {statistics.median(times[1]) / statistics.median(times[0]):.2f}")


if __name__ == "__main__":
    main()
