#!/usr/bin/env bash
# Idle CPU at the figure prompt: kerval in Xvfb, "1" typed to start a Chess puzzle, then the CPU
# time that the waiting prompt uses, read from /proc. The prompt polls keys as the menu does,
# each empty poll blocking until the next event, so this should match the menu's figure
# (bench/idle_cpu.sh, which measures both): nothing.
#   bench/prompt_cpu.sh [KERVAL] [SECONDS]   (defaults: build/src/frontend/kerval, 10)
set -euo pipefail
exec "$(dirname "${BASH_SOURCE[0]}")/idle_cpu.sh" "${1:-}" "${2:-}" --figure-prompt
