#!/usr/bin/env bash
# kerval's own answers to its command line, one case a row: the exit status, what goes to
# standard output and to standard error. No display is reachable (no X11 or Wayland display
# named, no Wayland runtime folder), so a case that wrongly starts the game fails with status 1
# instead of opening a window.
#   command_line_exit.sh KERVAL VERSION
set -uo pipefail
kerval=$1
version=$2
# shellcheck source=../../scripts/checks.sh
source "$(dirname "${BASH_SOURCE[0]}")/../../scripts/checks.sh"
make_work

# check STATUS STDOUT STDERR ARGUMENT...: STDOUT and STDERR are bash regular expressions that
# the whole output must match, its last newline taken off.
check() {
  local status=$1 out=$2 err=$3
  shift 3
  run_kept "$work" env -u DISPLAY -u WAYLAND_DISPLAY -u XDG_RUNTIME_DIR "$kerval" "$@"
  local stdout stderr
  stdout=$(<"$work/out")
  stderr=$(<"$work/err")
  if [ "$kept_status" -ne "$status" ] || ! [[ $stdout =~ ^$out$ ]] || ! [[ $stderr =~ ^$err$ ]]; then
    fail_showing "$work" \
      "kerval $(printf '%q ' "$@" | head -c 200) gave status $kept_status, expected $status"
  fi
}

# A refusal: one line, the program's name first and the hint last.
refusal="kerval: [^"$'\n'"]+ \(try 'kerval --help'\)"
# Where no display is reachable: one line that says so and what to set.
no_display="kerval: no graphical display found; [^"$'\n'"]+"
usage="Usage: kerval \[OPTION\]\.\.\."$'\n'".*  --window .*"
check 0 "$usage" "" --help
check 0 "$usage" "" --fullscreen --help
# The version, then the copyright, the licence and the warranty as GNU's standards word them.
version_text="kerval ${version//./\\.}"$'\n'"Copyright \(C\) [-0-9]+ the kerval developers"$'\n'"License GPLv2\+: GNU GPL version 2 or later <https://gnu\.org/licenses/gpl\.html>\."$'\n'"This is free software: you are free to change and redistribute it\."$'\n'"There is NO WARRANTY, to the extent permitted by law\."
check 0 "$version_text" "" --version
check 0 "$version_text" "" --version --
check 2 "" "kerval: unknown option '--bogus' \(try 'kerval --help'\)" --bogus
check 2 "" "kerval: unexpected argument 'play' \(try 'kerval --help'\)" play
check 2 "" "$refusal" ""
check 2 "" "$refusal" --window --window
check 2 "" "$refusal" --window --fullscreen
check 2 "" "$refusal" -- --help
check 2 "" "$refusal" --help --bogus
check 2 "" "$refusal" "--$(printf 'x%.0s' $(seq 5000))"
check 2 "" "$refusal" $'--line\nbreak'
# The backslash of an argument is escaped like the bytes that are not printable, or "--a\x0Ab"
# would read as "--a" and an escaped line break.
check 2 "" "kerval: unknown option '--a\\\\x5Cx0Ab' \(try 'kerval --help'\)" '--a\x0Ab'
# Puzzle codes and the puzzle options: each refusal names what is wrong.
check 2 "" "kerval: --puzzle needs a value, CODE \(try 'kerval --help'\)" --puzzle
check 2 "" "kerval: --puzzle: the puzzle code is too long: 14 characters, at most 11 \(try 'kerval --help'\)" --puzzle X-ZVEBN63P9ABC
check 2 "" "kerval: --puzzle: the puzzle code starts with 'Q', not C, M, X or S \(Chess, Makruk, Xiangqi, Shogi\) \(try 'kerval --help'\)" --puzzle Q-ZVEBN63P9
check 2 "" "kerval: --puzzle: the puzzle code has 'U' at place 9[^"$'\n'"]+" --puzzle X-ZVEBN6UP9
check 2 "" "kerval: --puzzle: the puzzle code's check character does not match[^"$'\n'"]+" --puzzle X-ZVEBN63P8
check 2 "" "kerval: --puzzle: the puzzle code has the byte 0x1B at place 3[^"$'\n'"]+" --puzzle $'X-\e[2J3P9'
check 2 "" "kerval: --puzzle and --daily exclude each other \(try 'kerval --help'\)" --puzzle X-ZVEBN63P9 --daily
check 2 "" "kerval: --seed: N must be a whole number [^"$'\n'"]+" --seed many
check 1 "" "$no_display" --puzzle x-zvebn63p9
# Past days: from 1970-01-01 to today, the player's date, written YEAR-MONTH-DAY; anything else
# refused. Today is that of the zone TZ names: at UTC+14 it may be UTC's tomorrow.
export TZ=UTC0
check 1 "" "$no_display" --daily 1970-01-01
check 1 "" "$no_display" --daily="$(date +%F)"
line_islands='<+14>-14'
TZ=$line_islands check 2 "" "kerval: --daily: $(TZ=$line_islands date -d tomorrow +%F) is after today, $(TZ=$line_islands date +%F) \(UTC\+14:00\)[^"$'\n'"]+" --daily "$(TZ=$line_islands date -d tomorrow +%F)"
TZ=$line_islands check 1 "" "$no_display" --daily "$(TZ=$line_islands date +%F)"
check 1 "" "$no_display" --daily --window
check 2 "" "kerval: --daily: there is no date 2026-02-30 \(try 'kerval --help'\)" --daily 2026-02-30
check 2 "" "kerval: --daily: there is no date 2025-02-29 [^"$'\n'"]+" --daily=2025-02-29
check 2 "" "kerval: --daily: $(date -d tomorrow +%F) is after today, $(date +%F) \(UTC\+00:00\)[^"$'\n'"]+" --daily "$(date -d tomorrow +%F)"
check 2 "" "kerval: --daily: daily puzzles start on 1970-01-01 [^"$'\n'"]+" --daily 1969-12-31
for bad in 2026-1-05 20261220 2026/12/20 12-20-2026 ' 2026-12-20' 2026-12-2x; do
  check 2 "" "kerval: --daily: the date '$bad' is not written YEAR-MONTH-DAY, e.g. 2026-12-20 [^"$'\n'"]+" --daily="$bad"
done
check 2 "" "kerval: --daily: the date '.x1B\[2J' is not written [^"$'\n'"]+" --daily=$'\e[2J'
check 2 "" "kerval: --daily needs a value, DATE \(try 'kerval --help'\)" --daily=
check 2 "" "kerval: --daily needs a value, DATE \(try 'kerval --help'\)" --daily ''
check 2 "" "kerval: --terminal needs a value, WAY \(try 'kerval --help'\)" --terminal ''
# The share text of a date's dailies, from the journal, for a player who started from the menu.
mkdir -p "$work/data/kerval"
printf 'kerval1 1970-01-01T12:00:00Z Chess C-000000009 1970-01-01 solved 61\n' >"$work/data/kerval/results"
XDG_DATA_HOME=$work/data check 0 "kerval daily 1970-01-01 Chess: solved in 1:01, streak 0"$'\n'"C-000000009" "" --share 1970-01-01
XDG_DATA_HOME=$work/data check 1 "" "kerval: --share: no daily puzzle of 1970-01-02 is in the results [^"$'\n'"]+" --share=1970-01-02
XDG_DATA_HOME=$work/data check 1 "" "kerval: --share: no daily puzzle of $(date +%F) is in the results [^"$'\n'"]+" --share
check 2 "" "kerval: --share needs a value, DATE \(try 'kerval --help'\)" --share ''
check 2 "" "kerval: --share: $(date -d tomorrow +%F) is after today[^"$'\n'"]+" --share "$(date -d tomorrow +%F)"
check 2 "" "kerval: unexpected argument '2026-12-20' [^"$'\n'"]+" --daily --window 2026-12-20
check 2 "" "kerval: --daily is given twice [^"$'\n'"]+" --daily --daily 2026-12-20
# Imports refuse what is no journal before touching the player's.
check 2 "" "kerval: --import-results: '$work/none' cannot be read: No such file or directory" --import-results "$work/none"
check 2 "" "kerval: --import-results: '$work' is a directory, not a file" --import-results "$work"
printf 'kerval1 \x7fELF\0\1\n' >"$work/binary"
check 2 "" "kerval: --import-results: '$work/binary': it is a binary file, not a journal of results" --import-results "$work/binary"
check 2 "" "kerval: --import-results needs a value, FILE [^"$'\n'"]+" --import-results
check 2 "" "kerval: --stats and --import-results exclude each other [^"$'\n'"]+" --stats --import-results "$work"
# A video driver's name from the environment, in SDL's own message: escaped.
SDL_VIDEODRIVER=$'bad\e]0;TITLE\a' check 1 "" 'kerval: SDL: bad\\x1B]0;TITLE\\x07 not available'
# An option that would go unused beside one that only works on the results.
check 2 "" "kerval: --stats and --window exclude each other [^"$'\n'"]+" --stats --window
check 2 "" "kerval: --terminal and --stats exclude each other [^"$'\n'"]+" --terminal kitty --stats
check 1 "" "$no_display" --daily
check 1 "" "$no_display" --seed 7
# The terminal: a way it cannot show is refused; without a terminal to play in, one line.
check 2 "" "kerval: --terminal: WAY must be sixel, kitty or text, not 'bogus' \(try 'kerval --help'\)" --terminal=bogus
check 1 "" "kerval: the terminal needs standard input and output on a terminal" --terminal
check 1 "" "kerval: the terminal needs standard input and output on a terminal" --terminal=sixel
# A bad command line never reaches the display, even with an option that would open one.
check 2 "" "$refusal" --window stray
# A good one starts the game, and with no display that ends with status 1 and one line.
check 1 "" "$no_display" --window
check 1 "" "$no_display"

end_checks "every command line got its answer"
