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

kx_start_menu "$kerval"
kx_keys 1
kx_wait_pixel 162 362 "$kx_brown"  # square A1 of the Chess board
sleep "$settle"

kx_idle_cpu "at the figure prompt" "$span"
