#!/usr/bin/env python3
"""Runs the real maskshow in a pseudo-terminal and reports how its 32 digits
are spaced against the nominal 100 ms: the median and the worst deviation.

    bench/maskshow_pacing.py [PATH_TO_MASKSHOW] [RUNS]
"""
import os
import pty
import select
import statistics
import sys
import time

NOMINAL = 0.100


def digit_times(program):
    pid, fd = pty.fork()
    if pid == 0:
        os.environ["TERM"] = "xterm"
        os.execv(program, [program])
    buffer = b""
    while b"unsigned integer: " not in buffer:
        buffer += os.read(fd, 4096)
    os.write(fd, b"2863311530\r")  # alternating bits
    marker = b"presentation of 2863311530 = "
    times = []
    seen = b""
    while len(times) < 32:
        ready, _, _ = select.select([fd], [], [], 5)
        if not ready:
            break
        chunk = os.read(fd, 1)
        now = time.monotonic()
        seen += chunk
        if marker in seen and chunk in (b"0", b"1"):
            times.append(now)
    os.write(fd, b" ")
    os.waitpid(pid, 0)
    os.close(fd)
    return times


def main():
    root = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
    optimised = os.path.join(root, "build-release", "bin", "maskshow")
    default = optimised if os.access(optimised, os.X_OK) else os.path.join(root, "build", "bin", "maskshow")
    program = sys.argv[1] if len(sys.argv) > 1 else default
    runs = int(sys.argv[2]) if len(sys.argv) > 2 else 3
    deviations = []
    for _ in range(runs):
        times = digit_times(program)
        if len(times) != 32:
            sys.exit(f"expected 32 digits, saw {len(times)}")
        gaps = [b - a for a, b in zip(times, times[1:])]
        deviations += [abs(gap - NOMINAL) for gap in gaps]
    print(f"maskshow digit spacing over {runs} runs ({len(deviations)} gaps), nominal 100 ms")
    print(f"  median deviation: {statistics.median(deviations) * 1000:.3f} ms")
    print(f"  worst deviation:  {max(deviations) * 1000:.3f} ms")


if __name__ == "__main__":
    main()
