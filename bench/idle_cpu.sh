#!/usr/bin/env bash
# Idle CPU of the menu: kerval in Xvfb waits for a key while /proc tells how much CPU it used.
#
# Usage: bench/idle_cpu.sh [KERVAL] [SECONDS] [--figure-prompt]
#   KERVAL   the executable (default: build/src/frontend/kerval in the source tree)
#   SECONDS  how long to measure once the menu stands (default 10)
#   --figure-prompt  measure at the figure prompt of a Chess puzzle instead ("1" typed at the
#            menu): bench/prompt_cpu.sh
# Prints the CPU time over that span as a percentage of one core, and how often the program
# woke up. The menu polls keys in a tight loop; each empty poll blocks until the next event, so
# the figure should be 0 with no wake-up at all, where a loop that never waits takes 100 %.
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/../scripts/kerval_in_xvfb.sh"
kerval=${1:-$kx_root/build/src/frontend/kerval}
span=${2:-10}
at_figure_prompt=false
[ "${3:-}" = --figure-prompt ] && at_figure_prompt=true
kx_require "$kerval" import

kx_start_menu "$kerval"
if $at_figure_prompt; then
  kx_keys 1
  kx_wait_pixel 162 362 "$kx_brown"  # square A1 of the Chess board
  sleep 2
  kx_idle_cpu "at the figure prompt" "$span"
else
  sleep 3
  kx_idle_cpu "of the menu" "$span" wake-ups
fi
