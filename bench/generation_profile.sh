#!/usr/bin/env bash
# Instructions, branches and branch misses of generation per random draw, per game, counted by
# valgrind's callgrind with its branch simulation (for machines whose processor counters perf
# cannot read). The simulated branch predictor is simpler than a real one: read its misses as a
# comparison between versions, not as the processor's.
#   bench/generation_profile.sh [PROGRAM] [PUZZLES]
#   (defaults: build-rel/bench/generation_profile, 200 Chess puzzles and 20 times as many of the
#   other games)
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
program=${1:-$root/build-rel/bench/generation_profile}
puzzles=${2:-200}
command -v valgrind >/dev/null || { echo "generation_profile.sh: needs valgrind" >&2; exit 1; }
[[ -x $program ]] || { echo "generation_profile.sh: no $program; build the rel preset" >&2; exit 1; }

out=$(mktemp -d)
trap 'rm -rf "$out"' EXIT
printf '%-8s %10s %12s %10s %10s %14s\n' game draws Ir/draw Bc/draw Bcm/draw Bcm/attempt
for game in 0 1 2 3; do
  count=$puzzles
  ((game == 0)) || count=$((puzzles * 20))
  line=$(valgrind --tool=callgrind --branch-sim=yes --callgrind-out-file="$out/$game" \
    --toggle-collect='kerval::profiled_generation*' "$program" "$game" "$count" 2>/dev/null)
  read -r ir bc bcm < <(awk '/^summary:/ {print $2, $3, $4}' "$out/$game")
  name=${line%% *}
  attempts=${line#*attempts=}
  attempts=${attempts%% *}
  draws=${line##*draws=}
  awk -v n="$name" -v d="$draws" -v a="$attempts" -v p="$count" -v ir="$ir" -v bc="$bc" \
    -v bcm="$bcm" 'BEGIN { printf "%-8s %10.0f %12.2f %10.2f %10.3f %14.3f\n",
      n, d / p, ir / d, bc / d, bcm / d, bcm / a }'
done
