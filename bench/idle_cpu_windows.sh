#!/usr/bin/env bash
# Idle CPU of kerval.exe's menu under wine, beside the Linux program's in the same run: each in
# Xvfb waits for a key while /proc tells how much CPU its process used and how often it woke.
#
# Usage: bench/idle_cpu_windows.sh [KERVAL_EXE] [LINUX_KERVAL] [SECONDS]
#   KERVAL_EXE    default: build-windows/src/frontend/kerval.exe (scripts/windows.sh builds it)
#   LINUX_KERVAL  default: build/src/frontend/kerval
#   SECONDS       how long to measure once each menu stands (default 10)
# At rest kerval.exe blocks in GetMessage with no timer, so its figure should be 0, as the
# Linux program's is; wine's own server process is not counted.
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/../scripts/kerval_in_xvfb.sh"
exe=${1:-$kx_root/build-windows/src/frontend/kerval.exe}
linux=${2:-$kx_root/build/src/frontend/kerval}
span=${3:-10}
settle=3
kx_require wine import
for program in "$exe" "$linux"; do
  [ -x "$program" ] || kx_die "build $program first"
done

# A prefix of the measurement's own, made before the clock starts.
export WINEPREFIX="$kx_work/wine"
"$kx_root/scripts/wine-run.sh" wineboot -i >/dev/null 2>&1
wineserver -w
stop_wine() {
  wineserver -k 2>/dev/null || true
  kx_cleanup
}
trap stop_wine EXIT

kx_start_menu "$kx_root/scripts/wine-run.sh" "$exe"
sleep "$settle"
kx_idle_cpu "of kerval.exe's menu under wine" "$span" wake-ups
kill "$kx_pid"

kx_start_kerval "$linux"
kx_wait_pixel 60 3 "$kx_yellow"
sleep "$settle"
kx_idle_cpu "of the Linux program's menu" "$span" wake-ups
