#!/usr/bin/env bash
# What kerval says when its output cannot be written or what it needs cannot be had: the
# options that only print end with "kerval: write error: REASON" and status 1 when standard
# output is full, closed or has no reader; a memory limit too low for the program ends it with
# one line of its own and status 1, never an abort. No display is named, so no window opens.
#   failed_writes.sh KERVAL [--no-memory-limit]   (the latter where a sanitizer reserves more
#                                                  address space than any limit would leave)
set -uo pipefail
kerval=$1
memory_limit=${2:-}
# shellcheck source=../../scripts/checks.sh
source "$(dirname "${BASH_SOURCE[0]}")/../../scripts/checks.sh"
make_work

# Runs kerval with the given arguments and standard output as HOW says (full, closed, no-reader),
# its standard error into $work/err; sets status.
run() {
  local how=$1
  shift
  status=0
  case $how in
    full) timeout 30 "$kerval" "$@" >/dev/full 2>"$work/err" || status=$? ;;
    closed) timeout 30 "$kerval" "$@" >&- 2>"$work/err" || status=$? ;;
    no-reader)
      timeout 30 python3 -c 'import os, sys
read_end, write_end = os.pipe()
os.close(read_end)
os.dup2(write_end, 1)
os.execv(sys.argv[1], sys.argv[1:])' "$kerval" "$@" 2>"$work/err" || status=$? ;;
  esac
}

export HOME="$work" XDG_DATA_HOME="$work/data"  # --stats reads an empty journal of its own
# An import's sum is told after the journal took it, so its failed write is told too.
printf 'kerval1 2026-12-25T00:00:01Z Chess C-3MP3PJJSQ - solved 1\n' >"$work/phone"
for option in --help --version --stats "--import-results=$work/phone"; do
  for how_reason in "full:No space left on device" "closed:Bad file descriptor" \
                    "no-reader:Broken pipe"; do
    how=${how_reason%%:*}
    reason=${how_reason#*:}
    run "$how" "$option"
    said=$(<"$work/err")
    [ "$status" -eq 1 ] || fail "kerval $option with standard output $how: status $status"
    [ "$said" = "kerval: write error: $reason" ] ||
      fail "kerval $option with standard output $how said: '$said'"
  done
done

# From a limit too low for the program to load at all up to one where it starts: every run
# that reached the program ends with status 1 and one line naming what could not be had.
if [ "$memory_limit" != --no-memory-limit ]; then
  causes=0
  for limit in $(seq 8000 4000 120000); do
    status=0
    (ulimit -v "$limit" && env -u DISPLAY -u WAYLAND_DISPLAY -u XDG_RUNTIME_DIR \
      timeout 30 "$kerval" </dev/null >/dev/null 2>"$work/err") || status=$?
    said=$(<"$work/err")
    # The loader's refusal (status 127) comes before any of the program's code.
    [ "$status" -eq 127 ] && [[ $said != kerval:* ]] && continue
    lines=$(wc -l <"$work/err")
    if [ "$status" -ne 1 ] || [ "$lines" -ne 1 ] || [[ $said != kerval:\ * ]]; then
      fail "under ulimit -v $limit: status $status, said: '$(head -c 300 "$work/err")'"
    fi
    [[ $said == "kerval: no graphical display found"* ]] && continue
    causes=$((causes + 1))
    [[ $said =~ thread|memory ]] || fail "under ulimit -v $limit the line names no cause: '$said'"
  done
  [ "$causes" -gt 0 ] || fail "no memory limit made a run name a cause other than the display"
fi

end_checks "every failed write and every resource limit got its one line and status 1"
