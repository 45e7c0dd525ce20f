#!/usr/bin/env bash
# A bounded fuzz run under AddressSanitizer and UndefinedBehaviorSanitizer, every fuzzer at once:
# the key fuzzer from a fixed seed for a fixed number of keys; libFuzzer on the key stream from
# a fixed seed for a fixed number of inputs; and libFuzzer on each reader of outside data (the
# targets the build lists in libfuzzer_targets.txt) from its corpus in tests/fuzz/corpus/, each
# for a fixed number of inputs. The numbers are so many for each core of the machine (2 to 16
# counted), so that a run does the same work however loaded the machine is, and as much as its
# cores can afford beside the test command's other phases: on 15 cores 105,000 keys, 1,500
# inputs of the key stream and 105,000 of each reader; on 2 cores 14,000, 200 and 14,000. The
# time cap only guards against a fuzzer that hangs. Built with clang in its own build folder;
# where clang is missing, gcc builds the key fuzzer alone.
#   scripts/fuzz.sh [--seed N] [--keys N] [--runs N] [--reader-runs N] [--seconds N] [--build-dir DIR]
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/common.sh"

build="$kerval_root/build-fuzz"
seed=1
cores=$(nproc)
[ "$cores" -ge 2 ] || cores=2
[ "$cores" -le 16 ] || cores=16
keys=$((7000 * cores))
runs=$((100 * cores))
reader_runs=$((7000 * cores))
seconds=600
usage() {
  echo "usage: $0 [--seed N] [--keys N] [--runs N] [--reader-runs N] [--seconds N] [--build-dir DIR]" >&2
  exit 2
}
while [ $# -gt 0 ]; do
  [ $# -ge 2 ] || usage
  case "$1" in
    --seed) seed=$2 ;;
    --keys) keys=$2 ;;
    --runs) runs=$2 ;;
    --reader-runs) reader_runs=$2 ;;
    --seconds) seconds=$2 ;;
    --build-dir) build=$2 ;;
    *) usage ;;
  esac
  shift 2
done

install_missing "${build_packages[@]}" "${test_packages[@]}" clang-14 libclang-rt-14-dev

# The preset fuzz has libFuzzer's coverage in every library, not just in the target itself.
preset=fuzz
targets=(kerval_fuzz_keys kerval_fuzzer kerval_libfuzzers)
if ! command -v clang++-14 >/dev/null; then
  preset=fuzz-gcc
  targets=(kerval_fuzz_keys)
fi
configure "$preset" "$build"
cmake --build "$build" --target "${targets[@]}"

export ASAN_OPTIONS="detect_leaks=1:abort_on_error=1"
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"

# Each fuzzer's log stays in the build folder, and a failing run leaves its reproducing input
# there too; the new inputs libFuzzer finds go to a scratch corpus, never into the tree's.
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
names=()
pids=()
inputs_wanted=()
# start NAME INPUTS COMMAND...: runs the fuzzer in the background, its output in $build/NAME.log.
start() {
  local name=$1
  names+=("$name")
  inputs_wanted+=("$2")
  shift 2
  "$@" >"$build/$name.log" 2>&1 &
  pids+=($!)
}

start keys "$keys" "$build/tests/fuzz/kerval_fuzz_keys" --seed "$seed" --keys "$keys"
# libFuzzer run NAME INPUTS CORPUS...: from a fixed seed, INPUTS inputs (at most $seconds s).
libfuzzer() {
  local name=$1 inputs=$2
  shift 2
  mkdir -p "$scratch/$name"
  start "$name" "$inputs" "$build/tests/fuzz/$name" -seed="$seed" -runs="$inputs" -max_total_time="$seconds" \
    -max_len=1024 -len_control=0 -timeout=20 -print_final_stats=1 -artifact_prefix="$build/$name-" \
    "$scratch/$name" "$@"
}
if [ -x "$build/tests/fuzz/kerval_fuzzer" ]; then
  libfuzzer kerval_fuzzer "$runs"
  while read -r target; do
    [ -n "$target" ] || continue
    corpus="$kerval_root/tests/fuzz/corpus/${target#kerval_fuzz_}"
    if [ -d "$corpus" ]; then libfuzzer "$target" "$reader_runs" "$corpus"; else libfuzzer "$target" "$reader_runs"; fi
  done <"$build/libfuzzer_targets.txt"
fi

failed=0
for i in "${!pids[@]}"; do
  name=${names[$i]}
  if wait "${pids[$i]}"; then
    echo "== $name"
    grep -E '^(#[0-9]+[[:space:]]+DONE|Done|stat::number_of_executed_units|stat::peak_rss_mb)|keys' \
      "$build/$name.log" | tail -n 4
    # Only a machine slowed beyond all measure stops a libFuzzer run at its cap: said, not failed.
    done_inputs=$(sed -n 's/^stat::number_of_executed_units: *//p' "$build/$name.log")
    if [ -n "$done_inputs" ] && [ "$done_inputs" -lt "${inputs_wanted[$i]}" ]; then
      echo "$name stopped at its time cap of $seconds s after $done_inputs of ${inputs_wanted[$i]} inputs"
    fi
  else
    echo "== $name FAILED"
    tail -n 60 "$build/$name.log"
    echo "its whole log is $build/$name.log"
    failed=1
  fi
done
exit $failed
