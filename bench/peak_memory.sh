#!/usr/bin/env bash
# Peak memory (maximum resident set size) of kerval: the real window in Xvfb playing a puzzle
# of every game to its verdict, with a reveal, then Esc at the menu, under /usr/bin/time -v;
# and the headless scripted session (tests/fuzz/session.cpp), which has no window at all.
#   bench/peak_memory.sh [BUILD]   (default: build, holding src/frontend/kerval and
#                                   tests/fuzz/kerval_session)
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/../scripts/kerval_in_xvfb.sh"
build=${1:-$kx_root/build}
kerval=$build/src/frontend/kerval
session=$build/tests/fuzz/kerval_session
kx_require "$kerval" /usr/bin/time import

peak_kib() { awk -F': ' '/Maximum resident set size/ {print $2}' "$1"; }

kx_start_menu /usr/bin/time -v -o "$kx_work/window.time" "$kerval"
for game in 1 2 3 4; do
  kx_keys "$game"
  kx_wait_pixel 60 3 000000  # the menu is gone: the board stands
  kx_keys Return
  figures=5
  [ "$game" = 2 ] && figures=4
  # Figure k on column k, row k: a1, b2, c3, d4, e5.
  columns=(a b c d e)
  for figure in $(seq "$figures"); do
    kx_keys "$figure" "${columns[figure - 1]}" "$figure"
  done
  kx_keys space  # ends the wait after the verdict
  kx_wait_pixel 60 3 "$kx_yellow"
done
kx_keys Escape
kx_wait_end
[ "$kx_status" = 0 ] || kx_die "kerval ended with status $kx_status"
echo "peak memory of the real window, four puzzles played: $(peak_kib "$kx_work/window.time") KiB"

if [ -x "$session" ]; then
  /usr/bin/time -v -o "$kx_work/session.time" "$session" >/dev/null
  echo "peak memory of the headless session: $(peak_kib "$kx_work/session.time") KiB"
fi
