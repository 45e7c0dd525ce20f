# Sourced by the check scripts: failures counted as the checks go on, a skip where a tool is
# missing, and one way to run a command and keep what it answered.
# Its variables are for the scripts that source it, so none is unused here.
# shellcheck shell=bash disable=SC2034

failures=0

# make_work: sets $work to a new scratch folder, removed when the script ends (the scripts that
# start kerval in Xvfb have $kx_work instead, whose removal takes the exit's trap).
work=""
make_work() {
  work=$(mktemp -d)
  trap 'rm -rf "$work"' EXIT
}

# fail WHAT: says what failed and counts it; the checks go on.
fail() {
  echo "FAILED: $*"
  failures=$((failures + 1))
}

# skip_without TOOL...: ends the check as skipped (status 77) where a tool is not installed.
skip_without() {
  local tool
  for tool in "$@"; do
    command -v "$tool" >/dev/null || { echo "skipped: $tool is not installed"; exit 77; }
  done
}

# run_kept FOLDER COMMAND...: runs the command with no input for at most 10 s, its standard
# output and error into FOLDER/out and FOLDER/err, and sets kept_status to its exit status.
kept_status=0
run_kept() {
  local folder=$1
  shift
  kept_status=0
  timeout 10 "$@" </dev/null >"$folder/out" 2>"$folder/err" || kept_status=$?
}

# fail_showing FOLDER WHAT: fail WHAT, with the start of the outputs that run_kept kept there.
fail_showing() {
  fail "$2"
  echo "  stdout: $(head -c 300 "$1/out")"
  echo "  stderr: $(head -c 300 "$1/err")"
}

# end_checks MESSAGE: status 1 with the count of failures where a check failed, else MESSAGE.
end_checks() {
  if [ "$failures" -gt 0 ]; then
    echo "$failures check(s) failed"
    exit 1
  fi
  echo "$1"
}
