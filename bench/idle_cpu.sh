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

root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
kerval=${1:-$root/build/src/frontend/kerval}
span=${2:-10}
settle=3

for tool in Xvfb "$kerval"; do
  command -v "$tool" >/dev/null || { echo "idle_cpu: $tool not found" >&2; exit 1; }
done

work=$(mktemp -d)
server_pid=""
program_pid=""
cleanup() {
  [ -n "$program_pid" ] && kill "$program_pid" 2>/dev/null && wait "$program_pid" 2>/dev/null
  [ -n "$server_pid" ] && kill "$server_pid" 2>/dev/null && wait "$server_pid" 2>/dev/null
  rm -rf "$work"
}
trap cleanup EXIT

# Xvfb picks a free display itself and writes its number once it accepts clients.
Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp 3>"$work/display" 2>"$work/xvfb.log" &
server_pid=$!
for _ in $(seq 100); do
  [ -s "$work/display" ] && break
  sleep 0.1
done
if [ ! -s "$work/display" ]; then
  echo "idle_cpu: Xvfb did not start" >&2
  cat "$work/xvfb.log" >&2
  exit 1
fi
export DISPLAY=":$(tr -d '[:space:]' <"$work/display")"

"$kerval" </dev/null >"$work/kerval.log" 2>&1 &
program_pid=$!
if command -v xdotool >/dev/null; then
  timeout 20 xdotool search --sync --onlyvisible --name '^Kerval generator$' >/dev/null ||
    { echo "idle_cpu: no kerval window" >&2; cat "$work/kerval.log" >&2; exit 1; }
fi
sleep "$settle"

# utime and stime, fields 14 and 15 of /proc/PID/stat, counted after the ")" that ends the name.
cpu_ticks() { sed 's/.*) //' "/proc/$program_pid/stat" | awk '{print $12 + $13}'; }
wakeups() { awk '/^voluntary_ctxt_switches/ {print $2}' "/proc/$program_pid/status"; }

kill -0 "$program_pid" 2>/dev/null || { echo "idle_cpu: kerval ended early" >&2; exit 1; }
ticks_before=$(cpu_ticks)
wakeups_before=$(wakeups)
start=$(date +%s.%N)
sleep "$span"
ticks_after=$(cpu_ticks)
wakeups_after=$(wakeups)
end=$(date +%s.%N)

awk -v ticks=$((ticks_after - ticks_before)) -v hz="$(getconf CLK_TCK)" \
    -v wakes=$((wakeups_after - wakeups_before)) -v start="$start" -v end="$end" 'BEGIN {
  elapsed = end - start
  printf "idle CPU of the menu: %.2f %% of one core", 100 * ticks / hz / elapsed
  printf " (%d ticks of 1/%d s in %.1f s), %.0f wake-ups/s\n", ticks, hz, elapsed, wakes / elapsed
}'
