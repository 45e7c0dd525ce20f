#!/usr/bin/env bash
# The arm64 Linux build, tested under qemu. The step "suites" builds build-arm64 with Debian's
# cross compiler and runs its suites under qemu-aarch64 (CTest runs each through the emulator);
# "screens LINUX_BUILD" holds the screens that the arm64 build draws headless (the menu, and
# each game's puzzle for one seed) against that machine's own build, byte for byte. Without a
# step: both, against build-test.
#   scripts/arm64.sh [--build-dir DIR] [suites] [screens LINUX_BUILD]
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/common.sh"

build="$kerval_root/build-arm64"
read_cross_steps screens "$@"

install_missing "${build_packages[@]}" "${arm64_packages[@]}"
configure arm64 "$build"
cmake --build "$build"
if "$suites"; then
  ctest --test-dir "$build" --output-on-failure -j "$(nproc)"
fi

[ -n "$linux_build" ] || exit 0
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
arm64_screens=(qemu-aarch64-static -L /usr/aarch64-linux-gnu "$build/tests/web/web_reference_screens")
amd64_screens=("$linux_build/tests/web/web_reference_screens")
failed=0
# screen NAME ARGUMENT...: the screen drawn by both builds, compared.
screen() {
  local name=$1
  shift
  "${arm64_screens[@]}" "$1" "$work/$name.arm64" "${@:2}"
  "${amd64_screens[@]}" "$1" "$work/$name.amd64" "${@:2}"
  if cmp -s "$work/$name.arm64" "$work/$name.amd64"; then
    echo "arm64 draws the $name as amd64 does, byte for byte"
  else
    echo "FAIL: arm64 draws the $name otherwise than amd64: $(cmp "$work/$name.arm64" "$work/$name.amd64" | head -1)"
    failed=1
  fi
}
screen menu menu
for game in 1 2 3 4; do
  screen "puzzle of game $game" play 2027 "$game"
done
exit "$failed"
