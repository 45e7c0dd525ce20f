#!/usr/bin/env bash
# Installs what is missing, builds everything and runs every test, the real window included:
# a bounded fuzz run and the whole suite under the sanitizers, and the suite in build-test,
# whose program is built at -O3 as the release build is, whose optimiser warns of what -O2 does
# not see (the test programs' own sources at -O1, where their checks are the same). Each of
# these builds stops at a warning, as the developer's does. Beside them the Windows build's
# suites run under wine and the arm64 build's under qemu; once build-test is there, the Windows
# zip is played under wine and arm64's screens are held against build-test's.
# The phases run side by side, each line led by its phase's tag ("[sanitize] ..."); a phase
# that stays silent says every 5 s that it is still at work, each says when it ends and after
# how long, and the last line counts every check that ran: each CTest test, and the fuzz run
# as one.
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/common.sh"
install_missing "${build_packages[@]}" "${test_packages[@]}" "${windows_packages[@]}" \
  "${windows_test_packages[@]}" "${arm64_packages[@]}"
# The browser test drives Chromium with playwright-core from npm; Debian's npm only where the
# machine's Node.js came without one.
command -v npm >/dev/null || install_missing npm

# The run's scratch: one results file per phase, one line per check (passed, failed, skipped),
# and the run's one wine prefix, made once (wineboot takes seconds) for every Windows phase.
run=$(mktemp -d)
WINEPREFIX="$run/wine"
export WINEPREFIX
# A run cut short takes the phases still at work with it.
end_run() {
  local pids
  pids=$(jobs -p)
  [ -z "$pids" ] || xargs kill <<<"$pids" 2>/dev/null || true
  wineserver -k 2>/dev/null || true
  rm -rf "$run"
}
trap end_run EXIT

cores=$(nproc)
# The builds run at once and share the cores: build-test and build-sanitize, the longest
# chains, get ninja's usual share, every other build (the fuzzers, the browser build, the cross
# builds) a third, so that the compilers side by side do not outgrow the memory.
side_jobs=$((cores / 3 + 1))
[ "$side_jobs" -ge 2 ] || side_jobs=2

# relay TAG RESULTS: passes its input through line by line, each line led by [TAG] and written
# whole, notes CTest's result lines in RESULTS, and after 5 s without a line says that the
# phase is still at work.
relay() {
  local tag=$1 results=$2 start=$SECONDS line pending=""
  while :; do
    if IFS= read -r -t 5 line; then
      line=$pending$line
      pending=""
      printf '[%s] %s\n' "$tag" "$line"
      if [[ $line =~ ^\ *[0-9]+/[0-9]+\ Test\ +#[0-9]+: ]]; then
        case $line in
          *" Passed "*) echo passed ;;
          *Skipped*) echo skipped ;;
          *) echo failed ;;
        esac >>"$results"
      fi
    elif [ $? -gt 128 ]; then
      pending+=$line  # a line cut by the timeout goes on with the next read
      printf '[%s] ... still at work after %s s\n' "$tag" "$((SECONDS - start))"
    else
      [ -z "$pending$line" ] || printf '[%s] %s\n' "$tag" "$pending$line"
      return 0
    fi
  done
}

# phase TAG NAME KIND COMMAND...: runs the command through relay. A "check" that reports no
# CTest results counts as one check by its exit status; a "step" (a build) counts only if it
# fails.
phase() {
  local tag=$1 name=$2 kind=$3 status=0 start=$SECONDS results
  shift 3
  results=$(mktemp "$run/results.XXXXXX")
  echo "[$tag] == $name"
  "$@" 2>&1 | relay "$tag" "$results" || status=${PIPESTATUS[0]}
  if [ ! -s "$results" ] && [ "$kind" = check ] && [ "$status" -eq 0 ]; then
    echo passed >>"$results"
  elif [ "$status" -ne 0 ] && ! grep -q failed "$results"; then
    echo failed >>"$results"
  fi
  if [ "$status" -eq 0 ]; then
    echo "[$tag] == $name: done after $((SECONDS - start)) s"
  else
    echo "[$tag] == $name failed with status $status after $((SECONDS - start)) s"
  fi
  return "$status"
}

# beside TAG NAME KIND COMMAND...: the phase in the background, while the next ones start.
declare -A beside_pids
beside() {
  phase "$@" &
  beside_pids[$1]=$!
}

# await TAG: waits for the phase beside, with its status.
await() {
  local pid=${beside_pids[$1]}
  unset "beside_pids[$1]"
  wait "$pid"
}

# On a machine of few cores, the phases that no other waits for long (the arm64 build and its
# suites, the fuzz run) take only the time that the rest leaves: the sanitizer build, whose
# suite comes after it, and build-test, whose suite and browser tests wait on windows and
# browsers more than they compute, end sooner, and the cores stay busy while those wait.
low=()
[ "$cores" -ge 8 ] || low=(nice -n 10)

build="$kerval_root/build-test"
# The cross builds need nothing of the others.
CMAKE_BUILD_PARALLEL_LEVEL=$side_jobs beside windows "Windows build, its suites under wine" check \
  "$kerval_root/scripts/windows.sh" suites
CMAKE_BUILD_PARALLEL_LEVEL=$side_jobs beside arm64 "arm64 build, its suites under qemu" check \
  "${low[@]}" "$kerval_root/scripts/arm64.sh" suites
CMAKE_BUILD_PARALLEL_LEVEL=$side_jobs beside fuzz "bounded fuzz run" check \
  "${low[@]}" "$kerval_root/scripts/fuzz.sh"
beside sanitize "suite under the sanitizers" check "$kerval_root/scripts/sanitize.sh"
# The browser tests (label web) need of build-test only the reference screens and the icon
# program; their Emscripten build, the longest chain of the run, starts as soon as those are
# there, while the rest of build-test builds, and the suite runs every other test.
if phase test "configure build-test" step configure test "$build" &&
   phase test "build what the browser tests need" step \
     cmake --build "$build" --target web_reference_screens kerval_icon; then
  CMAKE_BUILD_PARALLEL_LEVEL=$side_jobs beside page "browser tests" check \
    ctest --test-dir "$build" --output-on-failure -j "$cores" --label-regex '^web$'
  if phase test "build build-test" step cmake --build "$build"; then
    beside suite "suite" check \
      ctest --test-dir "$build" --output-on-failure -j "$cores" --label-exclude '^web$'
    await windows || true
    beside zip "Windows zip under wine, against build-test" check \
      "$kerval_root/scripts/windows.sh" zip "$build"
    await arm64 || true
    beside screens "arm64 screens against build-test" check \
      "$kerval_root/scripts/arm64.sh" screens "$build"
  fi
fi
for tag in "${!beside_pids[@]}"; do
  await "$tag" || true
done

passed=$(cat "$run"/results.* | grep -c '^passed$' || true)
failed=$(cat "$run"/results.* | grep -c '^failed$' || true)
skipped=$(cat "$run"/results.* | grep -c '^skipped$' || true)
echo "Total: $passed passed, $failed failed, $skipped skipped"
[ "$failed" -eq 0 ]
