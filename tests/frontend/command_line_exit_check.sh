#!/usr/bin/env bash
# The command-line exit test itself: its patterns hold the whole output. It is run on kerval
# behind a wrapper that passes everything through, which must pass, and behind wrappers that
# add text before or after what kerval writes, each of which must fail.
#   command_line_exit_check.sh KERVAL VERSION
set -uo pipefail
kerval=$1
version=$2
here=$(dirname "${BASH_SOURCE[0]}")
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
# Counted here, not by the shared checks.sh that the exit test itself uses, so that a fault
# there shows.
failures=0

# wrapper NAME OUT ERR: a kerval whose non-empty standard output and error go through the sed
# expressions OUT and ERR; its exit status is kerval's.
wrapper() {
  local name=$1 out=$2 err=$3
  cat >"$work/$name" <<WRAPPER
#!/usr/bin/env bash
out=\$(mktemp) err=\$(mktemp)
"$kerval" "\$@" >"\$out" 2>"\$err"
status=\$?
[ -s "\$out" ] && sed -e '$out' "\$out"
[ -s "\$err" ] && sed -e '$err' "\$err" >&2
rm -f "\$out" "\$err"
exit \$status
WRAPPER
  chmod +x "$work/$name"
}

# expect NAME STATUS: the exit test on wrapper NAME ends with STATUS.
expect() {
  local name=$1 status=$2 got=0
  "$here/command_line_exit.sh" "$work/$name" "$version" >"$work/$name.log" 2>&1 || got=$?
  if [ "$got" -ne "$status" ]; then
    echo "FAILED: the exit test on kerval $name ended with status $got, expected $status"
    tail -n 5 "$work/$name.log"
    failures=$((failures + 1))
  fi
}

wrapper as-it-is '' ''
wrapper text-before-stderr '' 's/^/note: /'
wrapper text-after-stderr '' 's/$/ (and more)/'
wrapper line-after-stderr '' 's/$/\nand one more line/'
wrapper text-before-stdout 's/^/note: /' ''
wrapper text-after-stdout 's/$/ (and more)/' ''
expect as-it-is 0
for name in text-before-stderr text-after-stderr line-after-stderr text-before-stdout \
  text-after-stdout; do
  expect "$name" 1
done

[ "$failures" -eq 0 ] || exit 1
echo "the exit test holds standard output and error whole"
