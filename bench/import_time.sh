#!/usr/bin/env bash
# The whole desktop import at 10k to 1M lines: `kerval --import-results FILE` into an empty
# journal, then the same file again into the journal that now holds it, each beside a plain
# read of the file (cat) in the same run. Prints seconds per size and the 160k/20k ratio.
#   bench/import_time.sh [KERVAL]   (default: build-rel/src/frontend/kerval)
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
kerval=${1:-$root/build-rel/src/frontend/kerval}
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

printf '%9s %10s %10s %10s\n' lines cat import again
declare -A import
for lines in 10000 20000 40000 80000 160000 1000000; do
  # Different results a minute apart, as a phone's journal would hold them.
  awk -v n="$lines" 'BEGIN {
    for (i = 0; i < n; i++) {
      t = 1767225600 + 60 * i
      printf "kerval1 %s Chess C-3MP3PJJSQ - solved %d\n", strftime("%Y-%m-%dT%H:%M:%SZ", t, 1), i % 900
    }
  }' >"$work/file"
  rm -rf "$work/data"
  plain=$(seconds cat "$work/file")
  first=$(XDG_DATA_HOME=$work/data seconds "$kerval" --import-results "$work/file")
  again=$(XDG_DATA_HOME=$work/data seconds "$kerval" --import-results "$work/file")
  import[$lines]=$first
  printf '%9d %10.3f %10.3f %10.3f\n' "$lines" "$plain" "$first" "$again"
done
echo "160k / 20k: $(echo "scale=2; ${import[160000]} / ${import[20000]}" | bc)"
