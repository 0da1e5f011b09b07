#!/usr/bin/env python3
"""oddpair against the shell pipeline that finds the same two values.

Generates 10,000,000 random 62-bit values (shuffled pairs and two values that
occur an odd number of times), then times on that same file, in one run and
best of three:
  - oddpair from the redirected file, against wc -l on it (the floor:
    reading the input at all)
  - oddpair through a pipe (cat file | oddpair), against cat file | wc -l
  - sort -n | uniq -c | awk '$1 % 2'
and prints the times side by side with their ratios and targets, and
oddpair's peak memory for 100,000 and for 10,000,000 values. oddpair runs
single-threaded.

    bench/oddpair_vs_pipeline.py [PATH_TO_ODDPAIR]

Build the program optimised first: cmake --preset release && cmake --build --preset release
"""
import os
import random
import resource
import subprocess
import sys
import tempfile
import time


def write_input(path, count):
    """count values: shuffled pairs, one value three times and one once, so
    that exactly two values occur an odd number of times."""
    rng = random.Random(20261220)
    pairs = count // 2 - 2
    values = []
    for _ in range(pairs):
        v = rng.getrandbits(62)
        values += [v, v]
    values += [424242, 424242, 424242, 987654321]
    rng.shuffle(values)
    with open(path, "w") as out:
        out.write(f"{len(values)}\n")
        out.write("\n".join(map(str, values)))
        out.write("\n")
    return len(values)


def timed(argv, stdin_path, shell=False):
    """Seconds taken and what the command printed. A new session: no
    terminal, so the final pause returns at once."""
    with open(stdin_path, "rb") as stdin:
        start = time.perf_counter()
        proc = subprocess.run(argv, stdin=stdin, stdout=subprocess.PIPE, stderr=subprocess.DEVNULL,
                              shell=shell, start_new_session=True)
        seconds = time.perf_counter() - start
    return seconds, proc.stdout


def peak_kib(peak_memory, argv, stdin_path):
    """Peak resident memory in KiB, measured by the small peak_memory tool."""
    with open(stdin_path, "rb") as stdin:
        proc = subprocess.run([peak_memory] + argv, stdin=stdin, stdout=subprocess.DEVNULL,
                              stderr=subprocess.PIPE, start_new_session=True)
    return int(proc.stderr.decode().split()[-1])


def best_of(runs, argv, path, shell=False):
    best = None
    output = b""
    for _ in range(runs):
        seconds, output = timed(argv, path, shell)
        best = seconds if best is None else min(best, seconds)
    return best, output


def main():
    root = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
    program = sys.argv[1] if len(sys.argv) > 1 else os.path.join(root, "build-release", "bin", "oddpair")
    peak_memory = os.path.join(root, "build-release", "bench", "peak_memory")
    for tool in (program, peak_memory):
        if not os.access(tool, os.X_OK):
            sys.exit(f"{tool} not found: cmake --preset release && cmake --build --preset release")
    with tempfile.TemporaryDirectory() as folder:
        small = os.path.join(folder, "small.txt")
        large = os.path.join(folder, "large.txt")
        write_input(small, 100_000)
        count = write_input(large, 10_000_000)
        size_mb = os.path.getsize(large) / 1e6

        wc_seconds, wc_output = best_of(3, ["wc", "-l"], large)
        odd_seconds, odd_output = best_of(3, [program], large)
        cat_wc_seconds, _ = best_of(3, "cat | wc -l", large, shell=True)
        cat_odd_seconds, cat_odd_output = best_of(3, f"cat | '{program}'", large, shell=True)
        pipe_seconds, pipe_output = timed("sort -n | uniq -c | awk '$1 % 2'", large, shell=True)
        answer = odd_output.decode(errors='replace').split('Press')[0]
        if cat_odd_output != odd_output:
            sys.exit("oddpair answered differently through the pipe")

        print(f"input: {count:,} random 62-bit values, {size_mb:.1f} MB (page cache), best of three")
        print(f"  from the file:  oddpair {odd_seconds:7.3f} s   wc -l {wc_seconds:7.3f} s   "
              f"ratio {odd_seconds / wc_seconds:5.2f} x (target: at most 5)   -> {answer}")
        print(f"  through a pipe: oddpair {cat_odd_seconds:7.3f} s   wc -l {cat_wc_seconds:7.3f} s   "
              f"ratio {cat_odd_seconds / cat_wc_seconds:5.2f} x (target: at most 1.5)")
        print(f"  sort | uniq -c | awk '$1 % 2': {pipe_seconds:7.3f} s   "
              f"{pipe_seconds / odd_seconds:6.1f} x oddpair's time (target: at least 20)   "
              f"-> {' '.join(pipe_output.decode().split())}")
        small_peak = peak_kib(peak_memory, [program], small)
        large_peak = peak_kib(peak_memory, [program], large)
        print(f"  oddpair peak memory:    {small_peak / 1024:8.2f} MiB for 100,000 values, "
              f"{large_peak / 1024:.2f} MiB for {count:,} (difference {abs(large_peak - small_peak) / 1024:.2f} MiB, "
              f"target: within 1, below 4)")


if __name__ == "__main__":
    main()
