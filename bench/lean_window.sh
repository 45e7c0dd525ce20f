#!/usr/bin/env bash
# The real window beside the bare SDL window (bench/bare_window/bare_sdl_window.cpp), both in
# one run on one Xvfb screen under openbox: peak resident memory, threads, wake-ups per second while each
# waits (kerval at the menu and at each prompt of a Chess puzzle), and the time from exec to
# the picture on screen (the first yellow pixel read back from the X screen, median of the
# runs, the two programs started in turn). Prints each figure and kerval's ratio to the bare
# window's.
#   bench/lean_window.sh [BUILD] [RUNS] [SECONDS]
#   (defaults: build-test, which the test command builds with the benchmarks and which holds
#   src/frontend/kerval and bench/bare_window/bare_sdl_window; 7 runs; 5 s per wake-up count)
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/../scripts/kerval_in_xvfb.sh"
build=${1:-$kx_root/build-test}
runs=${2:-7}
span=${3:-5}
kerval=$build/src/frontend/kerval
bare=$build/bench/bare_window/bare_sdl_window
kx_require "$kerval" "$bare" /usr/bin/time python3 xdotool

kx_start_display
PYTHONPATH="$(dirname "${BASH_SOURCE[0]}")" python3 - "$kerval" "$bare" "$runs" "$span" "$kx_work" <<'PY'
"""Measures both programs; see the script's head."""
import os
import statistics
import subprocess
import sys
import time

from process_figures import switches, threads
from x_screen import YELLOW, pixel

kerval, bare, runs, span, work = sys.argv[1], sys.argv[2], int(sys.argv[3]), float(sys.argv[4]), sys.argv[5]


def wait_pixel(x, y, colour, what):
    deadline = time.monotonic() + 20
    while pixel(x, y) != colour:
        if time.monotonic() > deadline:
            sys.exit(f"lean_window: {what} did not show")
        time.sleep(0.001)


def key(*keys):
    subprocess.run(["xdotool", "key", "--delay", "60", *keys], check=True)


def start(program, timed=None):
    command = [program] if timed is None else ["/usr/bin/time", "-v", "-o", timed, program]
    return subprocess.Popen(command, stdin=subprocess.DEVNULL, stdout=subprocess.DEVNULL,
                            stderr=subprocess.DEVNULL)


def program_pid(process):
    """The measured program itself, below /usr/bin/time where that wraps it."""
    for _ in range(200):
        children = open(f"/proc/{process.pid}/task/{process.pid}/children").read().split()
        if os.path.basename(os.readlink(f"/proc/{process.pid}/exe")) != "time":
            return process.pid
        if children:
            return int(children[0])
        time.sleep(0.01)
    sys.exit("lean_window: the program did not start")


def wakeups_per_second(pid):
    time.sleep(2)  # whatever the last key or the window manager set going settles first
    before, start_time = switches(pid), time.monotonic()
    time.sleep(span)
    return (switches(pid) - before) / (time.monotonic() - start_time)


def peak_kib(timed):
    return int(next(line.rsplit(":", 1)[1] for line in open(timed)
                    if "Maximum resident set size" in line))


def gone(process):
    process.wait(timeout=20)
    deadline = time.monotonic() + 20
    while pixel(60, 3) == YELLOW and time.monotonic() < deadline:
        time.sleep(0.01)


figures = {}
# The waiting programs: threads and wake-ups, then peak memory once each has ended.
for name, program in (("kerval", kerval), ("bare", bare)):
    timed = os.path.join(work, f"{name}.time")
    process = start(program, timed)
    wait_pixel(60, 3, YELLOW, f"{name}'s picture")
    pid = program_pid(process)
    figures[(name, "threads")] = threads(pid)
    figures[(name, "wake-ups/s, menu")] = wakeups_per_second(pid)
    if name == "kerval":
        key("1")
        wait_pixel(162, 362, 0xAA5500, "the Chess board")
        figures[(name, "wake-ups/s, figure prompt")] = wakeups_per_second(pid)
        key("1")
        figures[(name, "wake-ups/s, column prompt")] = wakeups_per_second(pid)
        key("a")
        figures[(name, "wake-ups/s, row prompt")] = wakeups_per_second(pid)
        figures[(name, "threads")] = max(figures[(name, "threads")], threads(pid))
    key("Escape")  # at kerval's row prompt as at the bare window, Esc ends the program
    gone(process)
    figures[(name, "peak resident memory, KiB")] = peak_kib(timed)

# Exec to the picture on screen, the two programs in turn.
starts = {"kerval": [], "bare": []}
for _ in range(runs):
    for name, program in (("kerval", kerval), ("bare", bare)):
        begun = time.monotonic()
        process = start(program)
        wait_pixel(60, 3, YELLOW, f"{name}'s picture")
        starts[name].append(1000 * (time.monotonic() - begun))
        process.terminate()
        gone(process)
for name in starts:
    figures[(name, f"exec to picture on screen, ms (median of {runs})")] = statistics.median(starts[name])

rows = [what for name, what in figures if name == "kerval"]
print(f"{'figure':44} {'kerval':>10} {'bare':>10} {'ratio':>7}")
for what in rows:
    mine = figures[("kerval", what)]
    floor = figures.get(("bare", what), figures.get(("bare", "wake-ups/s, menu")) if "wake" in what else None)
    ratio = f"{mine / floor:.2f}" if floor else ("-" if mine else "=")
    print(f"{what:44} {mine:10.1f} {floor:10.1f} {ratio:>7}")
for name in starts:
    print(f"# {name} exec to picture, each run (ms): " + ", ".join(f"{t:.0f}" for t in starts[name]))
PY
