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

kx_start_menu "$kerval"
sleep "$settle"

kx_idle_cpu "of the menu" "$span" wake-ups
