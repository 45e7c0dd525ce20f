#!/usr/bin/env bash
# Installs what is missing, builds everything and runs every test, the real window included:
# a bounded fuzz run and the whole suite under the sanitizers, then the suite in build-test,
# built at -O3 as the release build is, whose optimiser warns of what -O2 does not see. Each of
# these builds stops at a warning, as the developer's does. Beside them the Windows build's
# suites run under wine and the arm64 build's under qemu; once build-test is there, the Windows
# zip is played under wine and arm64's screens are held against build-test's.
# A phase that stays silent says every 5 s that it is still at work, and the last line counts
# every check that ran: each CTest test, and the fuzz run as one.
# A phase beside the others counts its results in a file of its own (beside), the one the
# subshell's $results names; the run's $results stays as it is.
# shellcheck disable=SC2030,SC2031
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/common.sh"
install_missing "${build_packages[@]}" "${test_packages[@]}" "${windows_packages[@]}" \
  "${windows_test_packages[@]}" "${arm64_packages[@]}"
# The browser test drives Chromium with playwright-core from npm; Debian's npm only where the
# machine's Node.js came without one.
command -v npm >/dev/null || install_missing npm

results=$(mktemp)
# The phases that run beside the others: their output, their results, and the run's one wine
# prefix, made once (wineboot takes seconds) for every Windows phase.
beside=$(mktemp -d)
WINEPREFIX="$beside/wine"
export WINEPREFIX
end_run() {
  wineserver -k 2>/dev/null || true
  rm -rf "$results" "$beside"
}
trap end_run EXIT

# relay PHASE: passes its input through line by line, notes CTest's result lines in $results,
# and after 5 s without a line says that PHASE is still at work.
relay() {
  local phase=$1 start=$SECONDS line pending=""
  while :; do
    if IFS= read -r -t 5 line; then
      line=$pending$line
      pending=""
      printf '%s\n' "$line"
      if [[ $line =~ ^\ *[0-9]+/[0-9]+\ Test\ +#[0-9]+: ]]; then
        case $line in
          *" Passed "*) echo passed ;;
          *Skipped*) echo skipped ;;
          *) echo failed ;;
        esac >>"$results"
      fi
    elif [ $? -gt 128 ]; then
      pending+=$line  # a line cut by the timeout goes on with the next read
      echo "... $phase: still at work after $((SECONDS - start)) s"
    else
      [ -z "$pending$line" ] || printf '%s\n' "$pending$line"
      return 0
    fi
  done
}

# phase NAME KIND COMMAND...: runs the command through relay. A "check" that reports no CTest
# results counts as one check by its exit status; a "step" (a build) counts only if it fails.
phase() {
  local name=$1 kind=$2 before status=0
  shift 2
  echo "== $name"
  before=$(wc -l <"$results")
  "$@" 2>&1 | relay "$name" || status=${PIPESTATUS[0]}
  if [ "$(wc -l <"$results")" -eq "$before" ] && [ "$kind" = check ] && [ "$status" -eq 0 ]; then
    echo passed >>"$results"
  elif [ "$status" -ne 0 ] && ! tail -n +"$((before + 1))" "$results" | grep -q failed; then
    echo failed >>"$results"
    echo "== $name failed with status $status"
  fi
  return "$status"
}

# beside NAME PHASE KIND COMMAND...: runs the phase in the background, its output and its
# results kept apart under NAME until shown.
beside() {
  local name=$1
  shift
  (
    results="$beside/$name.results"
    : >"$results"
    phase "$@" || true
  ) >"$beside/$name.log" 2>&1 &
  echo $! >"$beside/$name.pid"
}

# shown NAME: waits for the phase beside, then shows its output and counts its results.
shown() {
  wait "$(cat "$beside/$1.pid")" || true
  cat "$beside/$1.log"
  cat "$beside/$1.results" >>"$results"
}

build="$kerval_root/build-test"
# The cross builds need nothing of the others.
beside windows "Windows build, its suites under wine" check "$kerval_root/scripts/windows.sh" suites
beside arm64 "arm64 build, its suites under qemu" check "$kerval_root/scripts/arm64.sh" suites
phase "bounded fuzz run" check "$kerval_root/scripts/fuzz.sh" || true
phase "suite under the sanitizers" check "$kerval_root/scripts/sanitize.sh" || true
if phase "configure build-test" step configure test "$build" &&
   phase "build build-test" step cmake --build "$build"; then
  beside suite "suite" check ctest --test-dir "$build" --output-on-failure -j "$(nproc)"
  shown windows
  phase "Windows zip under wine, against build-test" check \
    "$kerval_root/scripts/windows.sh" zip "$build" || true
  shown arm64
  phase "arm64 screens against build-test" check "$kerval_root/scripts/arm64.sh" screens "$build" ||
    true
  shown suite
else
  shown windows
  shown arm64
fi

passed=$(grep -c '^passed$' "$results" || true)
failed=$(grep -c '^failed$' "$results" || true)
skipped=$(grep -c '^skipped$' "$results" || true)
echo "Total: $passed passed, $failed failed, $skipped skipped"
[ "$failed" -eq 0 ]
