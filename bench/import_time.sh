#!/usr/bin/env bash
# The whole desktop import at 10k to 1M lines: `kerval --import-results FILE` into an empty
# journal, then the same file again into the journal that now holds it, each beside a plain
# read of the file (cat) in the same run, and beside another build of kerval (an older one)
# where one is given, up to the size it is given for. Prints seconds per size and the ratio of
# 160k lines to 20k.
#   bench/import_time.sh [KERVAL [REFERENCE_KERVAL [REFERENCE_LARGEST]]]
#   (defaults: build-rel/src/frontend/kerval, none, 160000)
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
kerval=${1:-$root/build-rel/src/frontend/kerval}
reference=${2:-}
reference_largest=${3:-160000}
[ -x "$kerval" ] || { echo "no $kerval: cmake --preset rel && cmake --build --preset rel" >&2; exit 2; }
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# seconds COMMAND...: the wall time of one run, standard output and error dropped.
seconds() {
  local start end
  start=$(date +%s.%N)
  "$@" >/dev/null 2>&1 || true
  end=$(date +%s.%N)
  echo "$end - $start" | bc
}

# import_twice KERVAL: the seconds of the first import into an empty journal and of the second.
import_twice() {
  rm -rf "$work/data"
  echo "$(XDG_DATA_HOME=$work/data seconds "$1" --import-results "$work/file")" \
       "$(XDG_DATA_HOME=$work/data seconds "$1" --import-results "$work/file")"
}

printf '%9s %8s %8s %8s %10s %10s\n' lines cat import again reference again
declare -A first
for lines in 10000 20000 40000 80000 160000 1000000; do
  # Different results a minute apart, as a phone's journal would hold them.
  awk -v n="$lines" 'BEGIN {
    for (i = 0; i < n; i++) {
      t = 1767225600 + 60 * i
      printf "kerval1 %s Chess C-3MP3PJJSQ - solved %d\n", strftime("%Y-%m-%dT%H:%M:%SZ", t, 1), i % 900
    }
  }' >"$work/file"
  plain=$(seconds cat "$work/file")
  read -r once again < <(import_twice "$kerval")
  first[$lines]=$once
  old="-          -"
  if [ -n "$reference" ] && [ "$lines" -le "$reference_largest" ]; then
    read -r old_once old_again < <(import_twice "$reference")
    old=$(printf '%10.3f %10.3f' "$old_once" "$old_again")
  fi
  printf '%9d %8.3f %8.3f %8.3f %21s\n' "$lines" "$plain" "$once" "$again" "$old"
done
echo "160k / 20k: $(echo "scale=2; ${first[160000]} / ${first[20000]}" | bc)"
