#!/usr/bin/env python3
"""oddpair against the shell pipeline that finds the same two values.

Generates 10,000,000 random values (shuffled pairs and two values that occur
an odd number of times) of three kinds: of 62 bits, of all 64 bits with both
signs, and of at most three digits (0 to 999, as marks and counts are), then
times on each file, pinned to one core, the commands interleaved round by
round (the median and the spread):
  - oddpair from the redirected file, against wc -l on it (the floor:
    reading the input at all)
  - oddpair through a pipe (cat file | oddpair), against cat file | wc -l
  - sort -n | uniq -c | awk '$1 % 2'
and prints the times side by side with their ratios and targets, the
reader alone on each of its paths (bench/reader_paths), and oddpair's peak
memory for 100,000 and for 10,000,000 values. oddpair runs single-threaded.

    bench/oddpair_vs_pipeline.py [PATH_TO_ODDPAIR [ROUNDS]]

Build the program optimised first: cmake --preset release && cmake --build --preset release
"""
import os
import random
import resource
import subprocess
import sys
import tempfile
import time


KINDS = {
    "long": "random 62-bit values",
    "signed": "random signed 64-bit values, both signs",
    "short": "random values of at most three digits (0 to 999)",
}


def write_input(path, count, kind):
    """count values: shuffled pairs, one value three times and one once, so
    that exactly two values occur an odd number of times. Of kind "signed",
    every value is a signed 64-bit one (about half of them negative, up to
    20 characters each) and the value that occurs three times is negative;
    of kind "short", every value is from 0 to 999."""
    rng = random.Random(20261220)
    pairs = count // 2 - 2
    draw = {
        "long": lambda: rng.getrandbits(62),
        "signed": lambda: rng.getrandbits(64) - (1 << 63),
        "short": lambda: rng.randrange(1000),
    }[kind]
    values = []
    for _ in range(pairs):
        v = draw()
        values += [v, v]
    odd, once = {"long": (424242, 987654321), "signed": (-424242, 987654321), "short": (7, 998)}[kind]
    values += [odd, odd, odd, once]
    rng.shuffle(values)
    with open(path, "w") as out:
        out.write(f"{len(values)}\n")
        out.write("\n".join(map(str, values)))
        out.write("\n")
    return len(values)


def timed(*commands, stdin_path):
    """Seconds taken by the commands joined by pipes, each an argument list
    (no shell), and what the last printed. A new session: no terminal, so
    the final pause returns at once."""
    with open(stdin_path, "rb") as stdin:
        start = time.perf_counter()
        procs = []
        source = stdin
        for argv in commands:
            proc = subprocess.Popen(argv, stdin=source, stdout=subprocess.PIPE, stderr=subprocess.DEVNULL,
                                    start_new_session=True)
            if source is not stdin:
                source.close()  # the next command holds it now
            procs.append(proc)
            source = proc.stdout
        output = procs[-1].stdout.read()
        for proc in procs:
            proc.wait()
        seconds = time.perf_counter() - start
    return seconds, output


def peak_kib(peak_memory, argv, stdin_path):
    """Peak resident memory in KiB, measured by the small peak_memory tool."""
    with open(stdin_path, "rb") as stdin:
        proc = subprocess.run([peak_memory] + argv, stdin=stdin, stdout=subprocess.DEVNULL,
                              stderr=subprocess.PIPE, start_new_session=True)
    return int(proc.stderr.decode().split()[-1])


def spread(values):
    """The median, and the lowest and highest, of a list of figures."""
    ordered = sorted(values)
    return ordered[len(ordered) // 2], ordered[0], ordered[-1]


def figure(values, unit="s"):
    median, low, high = spread(values)
    return f"{median:7.3f} {unit} ({low:.3f} to {high:.3f})"


def main():
    root = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
    program = sys.argv[1] if len(sys.argv) > 1 else os.path.join(root, "build-release", "bin", "oddpair")
    runs = int(sys.argv[2]) if len(sys.argv) > 2 else 9
    tools = os.path.join(root, "build-release", "bench")
    peak_memory = os.path.join(tools, "peak_memory")
    reader_paths = os.path.join(tools, "reader_paths")
    for tool in (program, peak_memory, reader_paths):
        if not os.access(tool, os.X_OK):
            sys.exit(f"{tool} not found: cmake --preset release && cmake --build --preset release")
    # One core for every command (the children inherit it): the figures do
    # not depend on where the scheduler puts a process.
    core = max(os.sched_getaffinity(0))
    os.sched_setaffinity(0, {core})
    flags = instruction_sets()
    print(f"pinned to core {core}; this machine has: {', '.join(flags) if flags else 'none of SSE2, AVX2, AVX-512, GFNI, BMI2'} "
          f"(oddpair and its reader choose their path at run time)")
    with tempfile.TemporaryDirectory() as folder:
        for kind, what in KINDS.items():
            small = os.path.join(folder, "small.txt")
            large = os.path.join(folder, "large.txt")
            write_input(small, 100_000, kind)
            count = write_input(large, 10_000_000, kind)
            measure(program, runs, peak_memory, reader_paths, small, large, f"{count:,} {what}")


def instruction_sets():
    """The instruction sets among those oddpair's paths know that this
    machine's processor has (Linux's /proc/cpuinfo)."""
    try:
        with open("/proc/cpuinfo") as cpuinfo:
            flags = next((line.split(":", 1)[1].split() for line in cpuinfo if line.startswith("flags")), [])
    except OSError:
        return []
    # Linux's names, and the names printed (Linux spells VBMI2 with a "_").
    names = {"sse2": "SSE2", "avx2": "AVX2", "avx512f": "AVX512F", "avx512bw": "AVX512BW", "avx512dq": "AVX512DQ",
             "avx512vbmi": "AVX512VBMI", "avx512_vbmi2": "AVX512VBMI2", "gfni": "GFNI", "bmi2": "BMI2"}
    return [shown for flag, shown in names.items() if flag in flags]


def measure(program, runs, peak_memory, reader_paths, small, large, what):
    """Prints the figures for one input: the file, the pipe, the shell
    pipeline, the reader's paths and the peak memory."""
    size_mb = os.path.getsize(large) / 1e6
    # Round by round, so that a slow moment of the machine weighs on every
    # command of that round alike; the ratios are taken within a round.
    times = {"wc": [], "odd": [], "cat wc": [], "cat odd": []}
    answers = set()
    for _ in range(runs):
        times["wc"].append(timed(["wc", "-l"], stdin_path=large)[0])
        seconds, output = timed([program], stdin_path=large)
        times["odd"].append(seconds)
        answers.add(output)
        times["cat wc"].append(timed(["cat"], ["wc", "-l"], stdin_path=large)[0])
        seconds, output = timed(["cat"], [program], stdin_path=large)
        times["cat odd"].append(seconds)
        answers.add(output)
    if len(answers) != 1:
        sys.exit("oddpair answered differently from run to run, or through the pipe")
    answer = answers.pop().decode(errors="replace").split("Press")[0]
    file_ratios = [o / w for o, w in zip(times["odd"], times["wc"])]
    pipe_ratios = [o / w for o, w in zip(times["cat odd"], times["cat wc"])]
    pipe_seconds, pipe_output = timed(["sort", "-n"], ["uniq", "-c"], ["awk", "$1 % 2"], stdin_path=large)

    print(f"input: {what}, {size_mb:.1f} MB (page cache); "
          f"medians of {runs} rounds, lowest to highest in brackets -> {answer}")
    print(f"  from the file:  oddpair {figure(times['odd'])}   wc -l {figure(times['wc'])}")
    print(f"                  ratio {figure(file_ratios, 'x')}, at most {max(file_ratios):.2f} x "
          f"(target: at most 2.5)")
    print(f"  through a pipe: oddpair {figure(times['cat odd'])}   cat | wc -l {figure(times['cat wc'])}")
    print(f"                  ratio {figure(pipe_ratios, 'x')} (target: at most 1.2)")
    print(f"  sort | uniq -c | awk '$1 % 2': {pipe_seconds:7.3f} s   "
          f"{pipe_seconds / spread(times['odd'])[0]:6.1f} x oddpair's time   "
          f"-> {' '.join(pipe_output.decode().split())}")
    paths = subprocess.run([reader_paths, large, str(runs)], stdout=subprocess.PIPE, check=True)
    print("  the reader alone, by path, from the file:")
    print("".join("    " + line + "\n" for line in paths.stdout.decode().splitlines()), end="")
    small_peak = peak_kib(peak_memory, [program], small)
    large_peak = peak_kib(peak_memory, [program], large)
    print(f"  oddpair peak memory:    {small_peak / 1024:8.2f} MiB for 100,000 values, "
          f"{large_peak / 1024:.2f} MiB for 10,000,000 (difference {abs(large_peak - small_peak) / 1024:.2f} MiB, "
          f"target: flat, below 4)")

if __name__ == "__main__":
    main()
