#!/usr/bin/env bash
# A bounded fuzz run under AddressSanitizer and UndefinedBehaviorSanitizer: the key fuzzer from
# a fixed seed for a fixed number of keys, then libFuzzer from a fixed seed for a fixed number
# of inputs (and never longer than its time cap). Built with clang in its own build folder;
# where clang is missing, gcc builds the key fuzzer alone.
#   scripts/fuzz.sh [--seed N] [--keys N] [--runs N] [--seconds N] [--build-dir DIR]
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/common.sh"

build="$kerval_root/build-fuzz"
seed=1
keys=100000
runs=1500
seconds=30
usage() { echo "usage: $0 [--seed N] [--keys N] [--runs N] [--seconds N] [--build-dir DIR]" >&2; exit 2; }
while [ $# -gt 0 ]; do
  [ $# -ge 2 ] || usage
  case "$1" in
    --seed) seed=$2 ;;
    --keys) keys=$2 ;;
    --runs) runs=$2 ;;
    --seconds) seconds=$2 ;;
    --build-dir) build=$2 ;;
    *) usage ;;
  esac
  shift 2
done

install_missing "${build_packages[@]}" "${test_packages[@]}" clang-14 libclang-rt-14-dev

# The preset fuzz has libFuzzer's coverage in every library, not just in the target itself.
preset=fuzz
targets=(kerval_fuzz_keys kerval_fuzzer)
if ! command -v clang++-14 >/dev/null; then
  preset=fuzz-gcc
  targets=(kerval_fuzz_keys)
fi
configure "$preset" "$build"
cmake --build "$build" --target "${targets[@]}"

export ASAN_OPTIONS="detect_leaks=1:abort_on_error=1"
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"

echo "== key fuzzer: seed $seed, $keys keys"
"$build/tests/fuzz/kerval_fuzz_keys" --seed "$seed" --keys "$keys"

if [ -x "$build/tests/fuzz/kerval_fuzzer" ]; then
  echo "== libFuzzer: seed $seed, $runs inputs, $seconds s at most"
  corpus=$(mktemp -d)
  trap 'rm -rf "$corpus"' EXIT
  # libFuzzer reports every new input; its log stays in the build folder, and a failing run
  # leaves its reproducing input there too.
  log="$build/libfuzzer.log"
  if "$build/tests/fuzz/kerval_fuzzer" -seed="$seed" -runs="$runs" -max_total_time="$seconds" \
       -max_len=1024 -len_control=0 -timeout=20 -print_final_stats=1 -artifact_prefix="$build/" \
       "$corpus" > "$log" 2>&1; then
    grep -E '^(#[0-9]+[[:space:]]+DONE|Done|stat::)' "$log"
  else
    tail -n 80 "$log"
    echo "libFuzzer failed; its whole log is $log"
    exit 1
  fi
fi
