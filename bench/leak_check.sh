#!/usr/bin/env bash
# Memory errors and leaks under valgrind's memcheck (--leak-check=full): the scripted headless
# session (every game, right and wrong answers, a reveal, Esc back and Esc at the menu) and a
# short key-fuzzer run (fresh programs ended by Esc at every prompt, bursts, every kind of key).
# Any error or any leaked block, possibly lost included, fails the script.
#   bench/leak_check.sh [BUILD] [KEYS]   (defaults: build, 20000 fuzz keys)
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
build=${1:-$root/build}
keys=${2:-20000}
command -v valgrind >/dev/null || { echo "leak_check: valgrind is not installed" >&2; exit 1; }

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

check() {
  local name=$1
  shift
  [ -x "$1" ] || { echo "leak_check: $1 is not built" >&2; exit 1; }
  if ! valgrind --tool=memcheck --leak-check=full --show-leak-kinds=all \
         --errors-for-leak-kinds=definite,indirect,possible --error-exitcode=99 \
         --log-file="$work/$name.log" "$@" >"$work/$name.out"; then
    cat "$work/$name.log" "$work/$name.out" >&2
    echo "leak_check: $name failed" >&2
    exit 1
  fi
  echo "$name: $(head -n1 "$work/$name.out")"
  grep -E "in use at exit|total heap usage|definitely lost|indirectly lost|possibly lost|ERROR SUMMARY|All heap blocks" \
    "$work/$name.log" | sed 's/^==[0-9]*== */  /'
}

check session "$build/tests/fuzz/kerval_session"
check fuzz "$build/tests/fuzz/kerval_fuzz_keys" --keys "$keys" --hang-seconds 0
