#!/usr/bin/env bash
# Idle CPU at the figure prompt: kerval in Xvfb, "1" typed to start a Chess puzzle, then the CPU
# time that the waiting prompt uses, read from /proc. The prompt polls keys as the menu does,
# each empty poll blocking until the next event, so this should match the menu's figure
# (bench/idle_cpu.sh): nothing.
#   bench/prompt_cpu.sh [KERVAL] [SECONDS]   (defaults: build/src/frontend/kerval, 10)
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/../scripts/kerval_in_xvfb.sh"
kerval=${1:-$kx_root/build/src/frontend/kerval}
span=${2:-10}
settle=2
kx_require "$kerval" import

kx_start_display
kx_start_kerval "$kerval"
kx_wait_pixel 60 3 "$kx_yellow"  # the menu's first panel frame
kx_keys 1
kx_wait_pixel 162 362 "$kx_brown"  # square A1 of the Chess board
sleep "$settle"

ticks_before=$(kx_cpu_ticks "$kx_pid")
start=$(date +%s.%N)
sleep "$span"
ticks_after=$(kx_cpu_ticks "$kx_pid")
end=$(date +%s.%N)
kill -0 "$kx_pid" 2>/dev/null || kx_die "kerval ended early"

awk -v ticks=$((ticks_after - ticks_before)) -v hz="$(getconf CLK_TCK)" -v start="$start" \
    -v end="$end" 'BEGIN {
  elapsed = end - start
  printf "idle CPU at the figure prompt: %.2f %% of one core (%d ticks of 1/%d s in %.1f s)\n",
         100 * ticks / hz / elapsed, ticks, hz, elapsed
}'
