#!/usr/bin/env bash
# Idle CPU of the menu: kerval in Xvfb waits for a key while /proc tells how much CPU it used.
#
# Usage: bench/idle_cpu.sh [KERVAL] [SECONDS]
#   KERVAL   the executable (default: build/src/frontend/kerval in the source tree)
#   SECONDS  how long to measure once the menu stands (default 10)
# Prints the CPU time over that span as a percentage of one core, and how often the program
# woke up. The menu polls keys in a tight loop; each empty poll blocks until the next event, so
# the figure should be 0 with no wake-up at all, where a loop that never waits takes 100 %.
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/../scripts/kerval_in_xvfb.sh"
kerval=${1:-$kx_root/build/src/frontend/kerval}
span=${2:-10}
settle=3
kx_require "$kerval" import

kx_start_display
kx_start_kerval "$kerval"
kx_wait_pixel 60 3 "$kx_yellow"  # the menu's first panel frame
sleep "$settle"

wakeups() { awk '/^voluntary_ctxt_switches/ {print $2}' "/proc/$kx_pid/status"; }

kill -0 "$kx_pid" 2>/dev/null || kx_die "kerval ended early"
ticks_before=$(kx_cpu_ticks "$kx_pid")
wakeups_before=$(wakeups)
start=$(date +%s.%N)
sleep "$span"
ticks_after=$(kx_cpu_ticks "$kx_pid")
wakeups_after=$(wakeups)
end=$(date +%s.%N)

awk -v ticks=$((ticks_after - ticks_before)) -v hz="$(getconf CLK_TCK)" \
    -v wakes=$((wakeups_after - wakeups_before)) -v start="$start" -v end="$end" 'BEGIN {
  elapsed = end - start
  printf "idle CPU of the menu: %.2f %% of one core", 100 * ticks / hz / elapsed
  printf " (%d ticks of 1/%d s in %.1f s), %.0f wake-ups/s\n", ticks, hz, elapsed, wakes / elapsed
}'
