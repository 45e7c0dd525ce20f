#!/usr/bin/env bash
# kerval's own answers to its command line, one case a row: the exit status, what goes to
# standard output and to standard error. No display is reachable (no X11 or Wayland display
# named, no Wayland runtime folder), so a case that wrongly starts the game fails with status 1
# instead of opening a window.
#   command_line_exit.sh KERVAL VERSION
set -uo pipefail
kerval=$1
version=$2
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failures=0

# check STATUS STDOUT STDERR ARGUMENT...: STDOUT and STDERR are bash regular expressions that
# the whole output must match, its last newline taken off.
check() {
  local status=$1 out=$2 err=$3
  shift 3
  local got=0
  env -u DISPLAY -u WAYLAND_DISPLAY -u XDG_RUNTIME_DIR timeout 10 "$kerval" "$@" >"$work/out" 2>"$work/err" \
    </dev/null || got=$?
  local stdout stderr
  stdout=$(<"$work/out")
  stderr=$(<"$work/err")
  if [ "$got" -ne "$status" ] || ! [[ $stdout =~ ^$out$ ]] || ! [[ $stderr =~ ^$err$ ]]; then
    echo "FAILED: kerval $(printf '%q ' "$@" | head -c 200) gave status $got, expected $status"
    echo "  stdout: $(head -c 300 "$work/out")"
    echo "  stderr: $(head -c 300 "$work/err")"
    failures=$((failures + 1))
  fi
}

# A refusal: one line, the program's name first and the hint last.
refusal="kerval: [^"$'\n'"]+ \(try 'kerval --help'\)"
# Where no display is reachable: one line that says so and what to set.
no_display="kerval: no graphical display found; [^"$'\n'"]+"
usage="Usage: kerval \[OPTION\]\.\.\."$'\n'".*  --window .*"
check 0 "$usage" "" --help
check 0 "$usage" "" --fullscreen --help
check 0 "kerval ${version//./\\.}" "" --version
check 0 "kerval ${version//./\\.}" "" --version --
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

[ "$failures" -eq 0 ] || exit 1
echo "every command line got its answer"
