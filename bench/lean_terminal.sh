#!/usr/bin/env bash
# kerval in a terminal beside kerval in its window, all in one run: wake-ups per second while
# it waits at the menu and at the figure prompt of a Chess puzzle, threads, and peak resident
# memory, for the window (Xvfb), xterm as a VT340 (sixel), kitty (kitty graphics, Mesa's
# software renderer) and tmux (the text view). Each program is given a few seconds to settle
# before its context switches are counted; each figure is printed with its ratio to the window's.
#   bench/lean_terminal.sh [BUILD] [SECONDS]
#   (defaults: build-test, which holds src/frontend/kerval; 5 s per wake-up count)
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/../scripts/kerval_in_xvfb.sh"
build=${1:-$kx_root/build-test}
span=${2:-5}
kerval=$build/src/frontend/kerval
kx_require "$kerval" /usr/bin/time python3 Xvfb xdotool xterm kitty tmux

PYTHONPATH="$(dirname "${BASH_SOURCE[0]}")" python3 - "$kerval" "$span" "$kx_work" <<'PY'
"""Measures each way of showing the game; see the script's head."""
import os
import shlex
import subprocess
import sys
import time

from process_figures import switches, threads

kerval, span, work = sys.argv[1], float(sys.argv[2]), sys.argv[3]
env = {k: v for k, v in os.environ.items() if k not in ("DISPLAY", "WAYLAND_DISPLAY")}
env["XDG_DATA_HOME"] = os.path.join(work, "data")  # the results of the runs stay out of yours

read, write = os.pipe()
xvfb = subprocess.Popen(["Xvfb", "-displayfd", str(write), "-screen", "0", "1400x1100x24",
                         "-nolisten", "tcp", "-noreset"], pass_fds=[write],
                        stderr=subprocess.DEVNULL)
os.close(write)
x_env = dict(env, DISPLAY=":" + os.fdopen(read).readline().strip())


def wakeups_per_second(pid):
    time.sleep(2)  # whatever the last key set going settles first
    before, begun = switches(pid), time.monotonic()
    time.sleep(span)
    return (switches(pid) - before) / (time.monotonic() - begun)


def wait_for(condition, what):
    deadline = time.monotonic() + 30
    while not condition():
        if time.monotonic() > deadline:
            sys.exit(f"lean_terminal: {what}")
        time.sleep(0.05)


def kerval_pid(timed_pidfile):
    """kerval itself, the child of the /usr/bin/time that the pid file names."""
    wait_for(lambda: os.path.exists(timed_pidfile) and open(timed_pidfile).read().strip(),
             "the program did not start")
    parent = int(open(timed_pidfile).read())
    children = []

    def started():
        children[:] = open(f"/proc/{parent}/task/{parent}/children").read().split()
        return children
    wait_for(started, "kerval did not start under /usr/bin/time")
    return int(children[0])


def timed_command(name, arguments):
    timed, pidfile = os.path.join(work, name + ".time"), os.path.join(work, name + ".pid")
    inner = (f"echo $$ >{shlex.quote(pidfile)}; exec /usr/bin/time -v -o {shlex.quote(timed)} "
             + " ".join(shlex.quote(a) for a in [kerval, *arguments]))
    return ["sh", "-c", inner], timed, pidfile


def peak_kib(timed):
    wait_for(lambda: os.path.exists(timed) and "Maximum resident" in open(timed).read(),
             "no memory figure")
    return int(next(line.rsplit(":", 1)[1] for line in open(timed)
                    if "Maximum resident set size" in line))


def x_keys(*keys):
    subprocess.run(["xdotool", "key", "--delay", "60", *keys], env=x_env, check=True)


def focus(window_class):
    found = []

    def shown():
        found[:] = subprocess.run(["xdotool", "search", "--onlyvisible", "--class", window_class],
                                  env=x_env, capture_output=True, text=True).stdout.split()
        return found
    wait_for(shown, f"no {window_class} window")
    subprocess.run(["xdotool", "windowfocus", "--sync", found[0]], env=x_env, timeout=20)


def measure(name, start, keys, ending):
    command, timed, pidfile = timed_command(name, ["--terminal"] if name != "window" else [])
    process = start(command)
    pid = kerval_pid(pidfile)
    figures = {"threads": threads(pid), "wake-ups/s, menu": wakeups_per_second(pid)}
    keys("1")
    figures["wake-ups/s, figure prompt"] = wakeups_per_second(pid)
    figures["threads"] = max(figures["threads"], threads(pid))
    keys("Escape")
    time.sleep(0.5)
    keys("Escape")
    figures["peak resident memory, KiB"] = peak_kib(timed)
    ending(process)
    return figures


def stop(process):
    process.terminate()
    process.wait(timeout=20)


def in_x(program, *options):
    def start(command):
        process = subprocess.Popen([program, *options, *command], env=dict(
            x_env, LIBGL_ALWAYS_SOFTWARE="1"), stdout=subprocess.DEVNULL,
            stderr=subprocess.DEVNULL)
        focus(program)
        return process
    return start


def window_start(command):
    process = subprocess.Popen(command, env=x_env, stdin=subprocess.DEVNULL,
                               stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    focus("kerval")
    return process


socket = os.path.join(work, "tmux.socket")


def tmux_start(command):
    subprocess.run(["tmux", "-S", socket, "-f", "/dev/null", "new-session", "-d", "-x", "100",
                    "-y", "50", shlex.join(command) + "; sleep 600"], env=env, check=True)
    return None


def tmux_keys(*keys):
    subprocess.run(["tmux", "-S", socket, "send-keys", *keys], check=True)


def tmux_end(_):
    subprocess.run(["tmux", "-S", socket, "kill-server"], check=False)


ways = {
    "window": (window_start, x_keys, lambda p: p.wait(timeout=20)),
    "xterm, sixel": (in_x("xterm", "-ti", "vt340", "-xrm", "XTerm*decTerminalID: vt340",
                          "-xrm", "XTerm*numColorRegisters: 256", "-geometry", "120x42+0+0",
                          "-e"), x_keys, stop),
    "kitty, graphics": (in_x("kitty", "--config", "NONE", "-o", "initial_window_width=760",
                             "-o", "initial_window_height=560"), x_keys, stop),
    "tmux, text": (tmux_start, tmux_keys, tmux_end),
}
results = {}
try:
    for name, (start, keys, ending) in ways.items():
        results[name] = measure(name.split(",")[0], start, keys, ending)
finally:
    xvfb.terminate()

names = list(ways)
print(f"{'figure':28}" + "".join(f"{n:>18}" for n in names))
for what in results["window"]:
    row = f"{what:28}"
    for name in names:
        value, floor = results[name][what], results["window"][what]
        ratio = f" ({value / floor:.2f}x)" if floor and name != "window" else ""
        row += f"{value:>10.1f}{ratio:>8}" if ratio else f"{value:>18.1f}"
    print(row)
PY
