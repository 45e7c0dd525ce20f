#!/usr/bin/env bash
# The tools refuse what is not a whole number in range: status 2, one line on standard error
# that names the argument, nothing on standard output. Good numbers still run.
#   number_arguments_test.sh COUNT_SOLUTIONS KERVAL_FUZZ_KEYS
set -uo pipefail
count_solutions=$1
fuzz_keys=$2
# shellcheck source=../../scripts/checks.sh
source "$(dirname "${BASH_SOURCE[0]}")/../../scripts/checks.sh"
make_work

# refused ARGUMENT...: the command must refuse its command line.
refused() {
  run_kept "$work" "$@"
  if [ "$kept_status" -ne 2 ] || [ -s "$work/out" ] || [ "$(wc -l <"$work/err")" -ne 1 ]; then
    fail_showing "$work" "$(basename "$1") ${*:2} gave status $kept_status"
  fi
}

for bad in -1 abc 99999999999999999999 "" " 5" 5x +5 1e3 0x10; do
  refused "$count_solutions" "$bad"
  refused "$count_solutions" 1 "$bad"
  refused "$fuzz_keys" --keys "$bad"
done
# No puzzles and no keys are no run at all (no puzzles gave a percentage of nothing).
refused "$count_solutions" 0
refused "$fuzz_keys" --keys 0
refused "$count_solutions" 1 2 3
refused "$fuzz_keys" --seed 18446744073709551616
refused "$fuzz_keys" --hang-seconds 0
refused "$fuzz_keys" --bogus 1

# The largest seed is a seed; a run with it counts and exits 0.
if ! "$count_solutions" 1 18446744073709551615 >"$work/out" 2>&1 ||
   ! grep -q '^1 puzzles per game, seed 18446744073709551615$' "$work/out"; then
  fail "count_solutions 1 18446744073709551615:"; cat "$work/out"
fi
"$fuzz_keys" --seed 18446744073709551615 --keys 100 >/dev/null ||
  fail "kerval_fuzz_keys with the largest seed"

end_checks "every bad number was refused"
