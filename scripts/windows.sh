#!/usr/bin/env bash
# The Windows build, tested under wine. The step "suites" builds build-windows with Debian's
# mingw-w64 and runs its suites under wine (CTest runs each through the emulator); "zip
# LINUX_BUILD" builds the zip and plays it, unpacked, under wine in Xvfb against that Linux
# build's screens and codes (tests/windows/windows_zip_e2e.py). Without a step: both, against
# build-test. wine's prefix is $WINEPREFIX where the caller made one (the test command makes
# one per run, once), else one made for this run and removed at its end.
#   scripts/windows.sh [--build-dir DIR] [suites] [zip LINUX_BUILD]
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/common.sh"

build="$kerval_root/build-windows"
read_cross_steps zip "$@"

install_missing "${build_packages[@]}" "${windows_packages[@]}" "${windows_test_packages[@]}" \
  xvfb xdotool openbox wmctrl x11-utils imagemagick python3

if [ -z "${WINEPREFIX:-}" ]; then
  WINEPREFIX=$(mktemp -d "${TMPDIR:-/tmp}/kerval-wine.XXXXXX")
  export WINEPREFIX
  stop_wine() {
    wineserver -k 2>/dev/null || true
    rm -rf "$WINEPREFIX"
  }
  trap stop_wine EXIT
fi
# wine's first start in a prefix takes seconds: it goes on while the build runs.
"$kerval_root/scripts/wine-run.sh" wineboot -i >/dev/null 2>&1 &
booting=$!

configure windows "$build"
cmake --build "$build"
wait "$booting"
wineserver -w
if "$suites"; then
  ctest --test-dir "$build" --output-on-failure -j "$(nproc)"
fi

[ -n "$linux_build" ] || exit 0
zip=$("$kerval_root/scripts/windows-zip.sh" --build-dir "$build")
python3 "$kerval_root/tests/windows/windows_zip_e2e.py" "$zip" "$linux_build/src/frontend/kerval" \
  "$linux_build/tests/terminal/screen_after_keys" "$linux_build/tests/web/web_reference_screens" \
  "$build/tests/results/journal_writer.exe"
