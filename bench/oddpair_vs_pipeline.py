#!/usr/bin/env python3
"""oddpair on each of its fast paths, against the commands that only read.

Generates 10,000,000 random values (shuffled pairs and two values that occur
an odd number of times) of three kinds: of 62 bits, of all 64 bits with both
signs, and of at most three digits (0 to 999, as marks and counts are), then
times on each file, pinned to one core, the commands interleaved round by
round (the median and the spread):
  - the whole oddpair on each fast path this machine has, chosen by
    BITLAB_ODDPAIR_PATH, from the redirected file and through a pipe
    (cat file | oddpair)
  - wc -l on the file and cat file | wc -l (the floors the targets are
    set against), and a plain read() loop (bench/read_loop)
and prints a table of each path's ratios against wc -l (from the file) and
cat | wc -l (through the pipe), with the targets, then oddpair's peak
memory for 100,000 and for 10,000,000 values. oddpair runs single-threaded;
the answers of every path and round must agree.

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


def timed(*commands, stdin_path, env=None):
    """Seconds taken by the commands joined by pipes, each an argument list
    (no shell), and what the last printed. A new session: no terminal, so
    the final pause returns at once."""
    with open(stdin_path, "rb") as stdin:
        start = time.perf_counter()
        procs = []
        source = stdin
        for argv in commands:
            proc = subprocess.Popen(argv, stdin=source, stdout=subprocess.PIPE, stderr=subprocess.DEVNULL,
                                    start_new_session=True, env=env)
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


# The paths, fastest first (BITLAB_ODDPAIR_PATH's values), with their
# targets: from the file against wc -l, through a pipe against cat | wc -l
# (None where there is none).
PATHS = [
    ("avx512", 2.5, 1.2),
    ("avx512-bytes", 2.5, None),
    ("avx2", 3.0, 1.3),
    ("sse2", None, None),
    ("portable", 5.0, None),
]


def available_paths(program):
    """The paths this machine has: those oddpair takes without a word on
    standard error."""
    found = []
    for name, _, _ in PATHS:
        proc = subprocess.run([program], input=b"0\n", stdout=subprocess.DEVNULL, stderr=subprocess.PIPE,
                              env=dict(os.environ, BITLAB_ODDPAIR_PATH=name), start_new_session=True)
        if not proc.stderr:
            found.append(name)
    return found


def main():
    root = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
    program = sys.argv[1] if len(sys.argv) > 1 else os.path.join(root, "build-release", "bin", "oddpair")
    runs = int(sys.argv[2]) if len(sys.argv) > 2 else 9
    tools = os.path.join(root, "build-release", "bench")
    peak_memory = os.path.join(tools, "peak_memory")
    read_loop = os.path.join(tools, "read_loop")
    for tool in (program, peak_memory, read_loop):
        if not os.access(tool, os.X_OK):
            sys.exit(f"{tool} not found: cmake --preset release && cmake --build --preset release")
    # One core for every command (the children inherit it): the figures do
    # not depend on where the scheduler puts a process.
    core = max(os.sched_getaffinity(0))
    os.sched_setaffinity(0, {core})
    flags = instruction_sets()
    paths = available_paths(program)
    print(f"pinned to core {core}; this machine has: {', '.join(flags) if flags else 'none of SSE2, AVX2, AVX-512, GFNI, BMI2'}; "
          f"oddpair's paths here: {', '.join(paths)}")
    rows = {}
    with tempfile.TemporaryDirectory() as folder:
        for kind, what in KINDS.items():
            small = os.path.join(folder, "small.txt")
            large = os.path.join(folder, "large.txt")
            write_input(small, 100_000, kind)
            count = write_input(large, 10_000_000, kind)
            rows[kind] = measure(program, paths, runs, read_loop, large, f"{count:,} {what}")
            if kind == "long":
                memory(program, peak_memory, small, large)
    table(paths, rows)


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


def with_path(name):
    return dict(os.environ, BITLAB_ODDPAIR_PATH=name)


def measure(program, paths, runs, read_loop, large, what):
    """Times every path and the floors on one input, round by round, so
    that a slow moment of the machine weighs on every command of that round
    alike; the ratios are taken within a round. Returns each path's ratios
    (from the file, through the pipe)."""
    size_mb = os.path.getsize(large) / 1e6
    floors = {"wc -l": [["wc", "-l"]], "cat | wc -l": [["cat"], ["wc", "-l"]], "read() loop": [[read_loop]]}
    times = {name: [] for name in floors}
    for name in paths:
        times[name] = []
        times["cat | " + name] = []
    answers = set()
    for _ in range(runs):
        for name, commands in floors.items():
            times[name].append(timed(*commands, stdin_path=large)[0])
        for name in paths:
            seconds, output = timed([program], stdin_path=large, env=with_path(name))
            times[name].append(seconds)
            answers.add(output)
            seconds, output = timed(["cat"], [program], stdin_path=large, env=with_path(name))
            times["cat | " + name].append(seconds)
            answers.add(output)
    if len(answers) != 1:
        sys.exit("oddpair answered differently on two paths, from round to round, or through the pipe")
    answer = answers.pop().decode(errors="replace").split("Press")[0]
    print(f"input: {what}, {size_mb:.1f} MB (page cache); medians of {runs} rounds, "
          f"lowest to highest in brackets -> {answer}")
    for name in floors:
        print(f"  {name:24} {figure(times[name])}")
    ratios = {}
    for name in paths:
        from_file = [o / w for o, w in zip(times[name], times["wc -l"])]
        through_pipe = [o / w for o, w in zip(times["cat | " + name], times["cat | wc -l"])]
        ratios[name] = (from_file, through_pipe)
        print(f"  oddpair, {name:15} {figure(times[name])}   through a pipe {figure(times['cat | ' + name])}")
    return ratios


def memory(program, peak_memory, small, large):
    small_peak = peak_kib(peak_memory, [program], small)
    large_peak = peak_kib(peak_memory, [program], large)
    print(f"  oddpair peak memory: {small_peak / 1024:.2f} MiB for 100,000 values, "
          f"{large_peak / 1024:.2f} MiB for 10,000,000 (target: flat, below 3)")


def table(paths, rows):
    """Each path's median ratios, the targets beside them (a * marks one
    that is missed)."""
    def cell(values, target):
        median = spread(values)[0]
        mark = "*" if target is not None and median > target else " "
        return f"{median:5.2f} x{mark}" + (f" (<= {target})" if target is not None else "          ")
    print()
    print("the whole program against wc -l from the file, and against cat | wc -l through a pipe (medians):")
    print(f"  {'path':14} {'long':>18} {'signed':>18} {'short':>18} {'pipe, long':>18} {'pipe, short':>18}")
    for name, file_target, pipe_target in PATHS:
        if name not in paths:
            print(f"  {name:14} not on this machine")
            continue
        cells = [cell(rows[kind][name][0], file_target) for kind in ("long", "signed", "short")]
        cells += [cell(rows[kind][name][1], pipe_target) for kind in ("long", "short")]
        print(f"  {name:14} " + " ".join(f"{c:>18}" for c in cells))


if __name__ == "__main__":
    main()
