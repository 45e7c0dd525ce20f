#!/usr/bin/env bash
# The desktop journal under one fault each, the journal intact afterwards: every result that a
# writer reported kept is read back, and nothing but the line being written is ever lost.
#   journal_faults.sh JOURNAL_WRITER KERVAL CASE
# Cases that mount a small file system need root (they run in a mount namespace of their own);
# without it they end with status 77, which CTest counts as skipped.
set -uo pipefail
writer=$1
kerval=$2
case_name=$3
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
export XDG_DATA_HOME=$work/data
journal=$XDG_DATA_HOME/kerval/results
failures=0

fail() {
  echo "FAILED ($case_name): $*"
  failures=$((failures + 1))
}

# expect_kept REPORTED...: each "WRITER NUMBER" file of reported results is read back whole.
expect_kept() {
  "$writer" read >"$work/read" || fail "the journal could not be read back"
  local reported
  for reported in "$@"; do
    local missing
    missing=$(sort "$reported" | comm -23 - <(grep -v '^unreadable' "$work/read" | sort) | head -3)
    [ -z "$missing" ] || fail "reported kept but not read back: $missing"
  done
}

unreadable() { sed -n 's/^unreadable //p' "$work/read"; }

# reported WRITER OUTPUT: the writer's numbers as "WRITER NUMBER" lines.
reported() { sed "s/^/$1 /" "$2"; }

needs_root() {
  if [ "$(id -u)" -ne 0 ]; then
    echo "SKIPPED: $case_name mounts a small tmpfs, which needs root"
    exit 77
  fi
}

case $case_name in
torn_last_line)
  # A last line cut short, then a new result: the new one on a line of its own, the cut one
  # kept as it was and skipped with one warning.
  mkdir -p "${journal%/*}"
  printf 'kerval1 2026-12-24T10:00:00Z Chess C-3MP3PJJSQ - sol' >"$journal"
  cp "$journal" "$work/before"
  "$writer" append 1 1 >"$work/out" 2>"$work/err" || fail "the writer failed"
  { cat "$work/before"; printf '\nkerval1 2026-12-25T00:00:01Z Chess C-3MP3PJJSQ - solved 0\n'; } |
    cmp -s - "$journal" || fail "the journal reads $(od -c "$journal" | tail -3)"
  reported 1 "$work/out" >"$work/kept"
  expect_kept "$work/kept"
  [ "$(unreadable)" = 1 ] || fail "expected the cut line unreadable, got $(unreadable)"
  "$kerval" --stats >"$work/stats" 2>"$work/err" || fail "--stats failed: $(cat "$work/err")"
  { [ "$(wc -l <"$work/err")" = 1 ] && grep -q '^kerval: 1 line of .* could not be read' "$work/err"; } ||
    fail "expected one warning, got: $(cat "$work/err")"
  grep -q '^Chess  *1  *1 ' "$work/stats" || fail "--stats gave: $(cat "$work/stats")"
  ;;
killed_while_writing)
  # Writers killed with SIGKILL after a random number of results: each reported result is
  # there, and no line is glued to another (a glued line would swallow a whole result).
  for round in $(seq 1 20); do
    "$writer" append "$round" 100000 >"$work/out.$round" 2>/dev/null &
    pid=$!
    stop_after=$((RANDOM % 3000 + 1))
    deadline=$((SECONDS + 60))
    while [ "$(wc -l <"$work/out.$round")" -lt "$stop_after" ] && kill -0 "$pid" 2>/dev/null &&
      [ $SECONDS -lt $deadline ]; do sleep 0.01; done
    kill -KILL "$pid" 2>/dev/null
    wait "$pid" 2>/dev/null
    # The last number may be cut by the kill itself; the ones before it are whole.
    head -n -1 "$work/out.$round" | sed "s/^/$round /" >"$work/kept.$round"
  done
  expect_kept "$work"/kept.*
  [ "$(unreadable)" -le 20 ] || fail "more unreadable lines than kills: $(unreadable)"
  "$writer" append 99 1 >/dev/null
  expect_kept <(echo "99 0") "$work"/kept.*
  ;;
full_disk)
  # The journal's folder on a 16 KiB tmpfs: the writer goes on when it is full, warns once,
  # and every result reported kept is there; --stats still reads it.
  needs_root
  mkdir -p "${journal%/*}"
  # shellcheck disable=SC2016 # expanded by the inner shell, from its arguments
  unshare -m bash -c '
    mount -t tmpfs -o size=16k tmpfs "$1" || exit 3
    "$2" append 1 2000 >"$3/out" 2>"$3/err"
    echo $? >"$3/status"
    "$2" read >"$3/read"
    cp "$1/results" "$3/journal"
  ' full "${journal%/*}" "$writer" "$work" || fail "the tmpfs could not be mounted"
  [ "$(cat "$work/status")" = 0 ] || fail "the writer ended with status $(cat "$work/status")"
  { [ "$(wc -l <"$work/err")" = 1 ] && grep -q 'results are not kept: cannot write .*No space' "$work/err"; } ||
    fail "expected one warning, got: $(head -3 "$work/err")"
  written=$(wc -l <"$work/out")
  { [ "$written" -gt 50 ] && [ "$written" -lt 2000 ]; } || fail "$written results kept on 16 KiB"
  reported 1 "$work/out" | sort >"$work/kept"
  grep -v '^unreadable' "$work/read" | sort | cmp -s - "$work/kept" ||
    fail "the results read back are not those reported kept"
  [ "$(unreadable)" -le 1 ] || fail "$(unreadable) unreadable lines on a full disk"
  ;;
read_only_folder)
  # The journal on a file system mounted read-only: one warning, and not a byte changes.
  needs_root
  mkdir -p "${journal%/*}"
  # shellcheck disable=SC2016 # expanded by the inner shell, from its arguments
  unshare -m bash -c '
    mount -t tmpfs tmpfs "$1" || exit 3
    "$2" append 1 3 >/dev/null 2>&1
    cp "$1/results" "$3/before"
    mount -o remount,ro "$1" || exit 3
    "$2" append 2 5 >"$3/out" 2>"$3/err"
    echo $? >"$3/status"
    cmp -s "$1/results" "$3/before" || echo changed >"$3/changed"
  ' read_only "${journal%/*}" "$writer" "$work" || fail "the tmpfs could not be mounted"
  [ "$(cat "$work/status")" = 0 ] || fail "the writer ended with status $(cat "$work/status")"
  [ ! -e "$work/changed" ] || fail "the read-only journal changed"
  [ ! -s "$work/out" ] || fail "results were reported kept on a read-only folder"
  { [ "$(wc -l <"$work/err")" = 1 ] && grep -q 'results are not kept: cannot open .*Read-only' "$work/err"; } ||
    fail "expected one warning, got: $(head -3 "$work/err")"
  ;;
no_home)
  # Neither XDG_DATA_HOME nor HOME: one warning, nothing written anywhere, --stats says so.
  mkdir "$work/cwd"
  (cd "$work/cwd" && env -u HOME -u XDG_DATA_HOME "$writer" append 1 5 >"$work/out" 2>"$work/err") ||
    fail "the writer failed"
  { [ "$(wc -l <"$work/err")" = 1 ] && grep -q 'neither XDG_DATA_HOME nor HOME' "$work/err"; } ||
    fail "expected one warning, got: $(cat "$work/err")"
  { [ -z "$(ls -A "$work/cwd")" ] && [ ! -e "$work/data" ]; } || fail "something was written"
  # --stats warns on standard error, and still shows the (empty) figures.
  env -u HOME -u XDG_DATA_HOME "$kerval" --stats >"$work/stats" 2>"$work/err" ||
    fail "--stats failed: $(cat "$work/err")"
  [ "$(cat "$work/err")" = "kerval: no results are kept: neither XDG_DATA_HOME nor HOME names a folder" ] ||
    fail "--stats warned: $(head -3 "$work/err")"
  { grep -q '^Results as of ' "$work/stats" && grep -q '^Total  *0 ' "$work/stats"; } ||
    fail "--stats gave: $(head -3 "$work/stats")"
  # A relative XDG_DATA_HOME is ignored, as the base directory rules ask: HOME's folder is used.
  (cd "$work/cwd" && HOME=$work/home XDG_DATA_HOME=relative "$writer" append 1 1 >/dev/null 2>&1)
  { [ -s "$work/home/.local/share/kerval/results" ] && [ -z "$(ls -A "$work/cwd")" ]; } ||
    fail "a relative XDG_DATA_HOME was used"
  ;;
two_writers)
  # Two programs appending 5000 results each at the same time: all 10000 kept, none mixed.
  "$writer" append 1 5000 >"$work/out.1" &
  first=$!
  "$writer" append 2 5000 >"$work/out.2"
  wait "$first"
  reported 1 "$work/out.1" >"$work/kept.1"
  reported 2 "$work/out.2" >"$work/kept.2"
  [ "$(cat "$work"/kept.* | wc -l)" = 10000 ] || fail "not every result was reported kept"
  expect_kept "$work/kept.1" "$work/kept.2"
  { [ "$(grep -vc '^unreadable' "$work/read")" = 10000 ] && [ "$(unreadable)" = 0 ]; } ||
    fail "$(grep -vc '^unreadable' "$work/read") results, $(unreadable) unreadable lines"
  ;;
hostile_files)
  # A journal or a file to import that is no regular file: a FIFO without a writer (which
  # would wait for good), /dev/zero (which never ends), a folder. Each is refused at once in
  # one line, and nothing is written; the deadline only stops a hang.
  mkfifo "$work/fifo"
  mkdir "$work/folder"
  ln -s /dev/zero "$work/zero"
  printf 'kerval1 2026-12-25T00:00:01Z Chess C-3MP3PJJSQ - solved 1\n' >"$work/good"
  # bounded EXPECTED_STATUS PATTERN COMMAND...: the command ends with that status and says one
  # line on standard error that matches.
  bounded() {
    local expected=$1 pattern=$2 status
    shift 2
    timeout 30 "$@" >"$work/out" 2>"$work/err"
    status=$?
    [ $status != 124 ] || { fail "$* did not end"; return; }
    [ $status = "$expected" ] || fail "$* ended with status $status: $(cat "$work/err")"
    { [ "$(wc -l <"$work/err")" = 1 ] && grep -Eq "$pattern" "$work/err"; } ||
      fail "$* said: $(head -3 "$work/err")"
  }
  for kind in fifo:FIFO folder:directory zero:device; do
    file=$work/${kind%%:*}
    what="is a ${kind#*:}, not a file"
    bounded 2 "^kerval: --import-results: '.*' $what$" "$kerval" --import-results "$file"
    rm -rf "${journal%/*}"
    mkdir -p "${journal%/*}"
    ln -s "$file" "$journal"
    bounded 1 "^kerval: --stats: the journal $journal $what$" "$kerval" --stats
    bounded 1 "^kerval: --import-results: the journal $journal $what$" \
      "$kerval" --import-results "$work/good"
    # What a game does at its verdict: the line appended, then the journal read for a daily.
    bounded 0 "^kerval: results are not kept: $journal $what$" "$writer" append 1 1
    [ ! -s "$work/out" ] || fail "a result was reported kept in a ${kind#*:}"
    bounded 1 "$what" "$writer" read
  done
  [ -z "$(ls -A "$work/folder")" ] || fail "something was written into the folder"
  ;;
unescaped_place)
  # A journal's place with a newline and a terminal's escape in it: every message shows it
  # escaped, on one line.
  export XDG_DATA_HOME=$work/$'new\nline\e]0;TITLE\a'
  journal=$XDG_DATA_HOME/kerval/results
  shown=$work/'new\x0Aline\x1B]0;TITLE\x07'/kerval/results
  "$writer" append 1 1 >/dev/null
  printf 'torn line\n' >>"$journal"
  "$kerval" --stats >"$work/stats" 2>"$work/err"
  [ "$(head -1 "$work/stats")" = "Results in $shown as of $(date +%F) (UTC$(date +%:z))" ] ||
    fail "--stats headed: $(head -2 "$work/stats" | od -c | head -3)"
  { [ "$(wc -l <"$work/err")" = 1 ] && grep -qF "1 line of $shown could not be read" "$work/err"; } ||
    fail "--stats warned: $(od -c "$work/err" | head -3)"
  "$kerval" --import-results "$journal" >"$work/out" 2>/dev/null
  grep -qxF "kerval: imported 0 results; 1 was already there; 1 line refused (journal $shown)" "$work/out" ||
    fail "the import said: $(od -c "$work/out" | head -3)"
  mv "$journal" "$work/kept" && mkdir "$journal"
  "$writer" append 1 1 >/dev/null 2>"$work/err"
  [ "$(cat "$work/err")" = "kerval: results are not kept: $shown is a directory, not a file" ] ||
    fail "the append warned: $(od -c "$work/err" | head -3)"
  ;;
out_of_memory)
  # A journal within the size limit that the memory at hand cannot hold: one line and status
  # 1, from --stats and --import-results alike, never an abort. The journal is sparse, so it
  # costs no disk.
  if ldd "$kerval" 2>/dev/null | grep -q libasan || [ -n "${ASAN_OPTIONS:-}" ]; then
    # Its operator new reports an exhausted allocator and aborts, where the library's throws;
    # and it reserves more address space than any limit would leave.
    echo "SKIPPED: under AddressSanitizer memory cannot run out as it does without it"
    exit 77
  fi
  mkdir -p "${journal%/*}"
  truncate -s 200M "$journal"
  for command in --stats "--import-results $journal"; do
    # shellcheck disable=SC2086 # the command's words
    (ulimit -v 150000 && exec "$kerval" $command) >"$work/out" 2>"$work/err"
    status=$?
    [ $status = 1 ] || fail "$command ended with status $status: $(head -3 "$work/err")"
    [ "$(cat "$work/err")" = "kerval: cannot go on: out of memory" ] ||
      fail "$command said: $(head -3 "$work/err")"
  done
  ;;
two_imports)
  # Two imports of the same 20000 results at once, and a game appending results beside them:
  # one import takes them and the other finds them there, no line is glued or left empty, and
  # each result is in the journal once.
  mkdir -p "$work/phone"
  XDG_DATA_HOME=$work/phone "$writer" append 7 20000 >/dev/null
  cp "$work/phone/kerval/results" "$work/import"
  "$kerval" --import-results "$work/import" >"$work/out.a" 2>&1 &
  first=$!
  "$writer" append 1 3000 >"$work/out.1" &
  game=$!
  "$kerval" --import-results "$work/import" >"$work/out.b" 2>&1 ||
    fail "the second import failed: $(cat "$work/out.b")"
  wait "$first" || fail "the first import failed: $(cat "$work/out.a")"
  wait "$game"
  [ "$(grep -c '^$' "$journal")" = 0 ] || fail "$(grep -c '^$' "$journal") empty lines"
  [ "$(wc -l <"$journal")" = 23000 ] || fail "$(wc -l <"$journal") lines in the journal"
  sort "$work/out.a" "$work/out.b" | sed 's/ (journal .*//' >"$work/said"
  printf '%s\n' "kerval: imported 0 results; 20000 were already there; 0 lines refused" \
    "kerval: imported 20000 results; 0 were already there; 0 lines refused" |
    cmp -s - "$work/said" || fail "the imports said: $(cat "$work/said")"
  reported 1 "$work/out.1" >"$work/kept.1"
  expect_kept "$work/kept.1"
  { [ "$(grep -vc '^unreadable' "$work/read")" = 23000 ] && [ "$(unreadable)" = 0 ]; } ||
    fail "$(grep -vc '^unreadable' "$work/read") results, $(unreadable) unreadable lines"
  "$kerval" --stats >"$work/stats" 2>"$work/err" || fail "--stats failed: $(cat "$work/err")"
  grep -q '^Total  *23000 ' "$work/stats" || fail "--stats counted: $(grep '^Total' "$work/stats")"
  ;;
import_twice)
  # An import merges: a second import of the same file adds nothing, bad lines refused by
  # number with their reasons, the player's own results and unreadable lines kept.
  "$writer" append 1 2 >/dev/null
  printf 'torn line\n' >>"$journal"
  cp "$journal" "$work/before"
  printf 'kerval1 2026-12-25T00:00:01Z Chess C-3MP3PJJSQ - solved 1\nkerval1 2026-12-20T09:00:00Z Chess C-3MP3PJJSQ - missed 7\nkerval9 new\n' >"$work/phone"
  "$kerval" --import-results "$work/phone" >"$work/out" 2>"$work/err"
  status=$?
  [ $status = 1 ] || fail "an import with a bad line ended with status $status"
  grep -q "^kerval: imported 1 result; 1 was already there; 1 line refused" "$work/out" ||
    fail "the import said: $(cat "$work/out")"
  grep -q "^kerval: '.*phone' line 3: written by another version of kerval ('kerval9')$" "$work/err" ||
    fail "the refusal said: $(cat "$work/err")"
  "$kerval" --import-results "$work/phone" >"$work/out" 2>/dev/null
  grep -q "^kerval: imported 0 results; 2 were already there" "$work/out" ||
    fail "the second import said: $(cat "$work/out")"
  { cat "$work/before"; echo 'kerval1 2026-12-20T09:00:00Z Chess C-3MP3PJJSQ - missed 7'; } |
    cmp -s - "$journal" || fail "the journal is not the old one and one line: $(cat "$journal")"
  ;;
*)
  echo "no case $case_name"
  exit 2
  ;;
esac
[ $failures -eq 0 ] && echo "journal $case_name: passed"
[ $failures -eq 0 ]
