#!/usr/bin/env bash
# Installs what is missing, builds everything and runs every test, the real window included.
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/common.sh"
install_missing "${build_packages[@]}" "${test_packages[@]}"
# The browser test drives Chromium with playwright-core from npm; Debian's npm only where the
# machine's Node.js came without one.
command -v npm >/dev/null || install_missing npm
# The sanitizer build with the whole suite, and a bounded fuzz run, each in its own build folder.
"$kerval_root/scripts/fuzz.sh"
"$kerval_root/scripts/sanitize.sh"
build="$kerval_root/build-test"
cmake -S "$kerval_root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo
cmake --build "$build"
ctest --test-dir "$build" --output-on-failure -j "$(nproc)"
