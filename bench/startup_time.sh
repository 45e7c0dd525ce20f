#!/usr/bin/env bash
# Time from start to the menu on screen: kerval is started in Xvfb (under openbox, as on a
# desktop) and the X screen is read every millisecond until the window exists and until the
# menu's first yellow pixel shows (the top bar of the first panel, picture pixel (60, 3)).
# Prints each run and the median of each time.
#   bench/startup_time.sh [KERVAL] [RUNS]   (defaults: build/src/frontend/kerval, 10)
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/../scripts/kerval_in_xvfb.sh"
kerval=${1:-$kx_root/build/src/frontend/kerval}
runs=${2:-10}
kx_require "$kerval" python3

kx_start_display
PYTHONPATH="$(dirname "${BASH_SOURCE[0]}")" python3 - "$kerval" "$runs" <<'PY'
"""Starts kerval runs times; per run the seconds until its window and its menu are there."""
import statistics
import subprocess
import sys
import time

from x_screen import YELLOW, pixel, top_level_windows

kerval, runs = sys.argv[1], int(sys.argv[2])


windows_before = top_level_windows()
results = []
for run in range(runs):
    start = time.monotonic()
    program = subprocess.Popen([kerval], stdin=subprocess.DEVNULL, stdout=subprocess.DEVNULL,
                               stderr=subprocess.DEVNULL)
    window_at = menu_at = None
    while menu_at is None and time.monotonic() - start < 20:
        now = time.monotonic() - start
        if window_at is None and top_level_windows() - windows_before:
            window_at = now
        if pixel(60, 3) == YELLOW:
            menu_at = now
            window_at = window_at if window_at is not None else now
        time.sleep(0.001)
    program.terminate()
    program.wait(timeout=10)
    while top_level_windows() - windows_before or pixel(60, 3) == YELLOW:
        time.sleep(0.01)
    if menu_at is None:
        sys.exit("startup_time: the menu did not appear within 20 s")
    results.append((window_at, menu_at))
    print(f"run {run + 1}: window after {window_at * 1000:.0f} ms, menu after {menu_at * 1000:.0f} ms")

print(f"time from start to the menu on screen: median {statistics.median(m for _, m in results) * 1000:.0f} ms"
      f" (window median {statistics.median(w for w, _ in results) * 1000:.0f} ms;"
      f" menu {min(m for _, m in results) * 1000:.0f} to {max(m for _, m in results) * 1000:.0f} ms"
      f" over {runs} runs)")
PY
