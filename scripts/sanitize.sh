#!/usr/bin/env bash
# Builds everything with AddressSanitizer (LeakSanitizer with it) and UndefinedBehaviorSanitizer
# in its own build folder (the preset sanitize, where char is unsigned, so that the suite also
# runs with the other signedness) and runs the whole test suite there; any report fails the run. The
# browser test, the Debian package and the README's commands are left out: they build their
# own programs, which these flags do not reach; so are the runs under a Wayland compositor,
# whose client libraries end in a leak report, and the checks of the sources, the catalogues
# and the build's graph (style, layers, translations), which run no program of this build.
#   scripts/sanitize.sh [--build-dir DIR]
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/common.sh"

build="$kerval_root/build-sanitize"
read_build_dir "$@"

install_missing "${build_packages[@]}" "${test_packages[@]}"

configure sanitize "$build"
cmake --build "$build"

# Every report is fatal, leaks included.
asan_options="detect_leaks=1:abort_on_error=1:detect_stack_use_after_return=1:strict_init_order=1"
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"

# The real window's tests and the install check run the program with SDL, whose D-Bus and GL
# driver libraries keep a few blocks to the end of the process. Those stacks are only whole with the slow unwinder
# (the system libraries have no frame pointers), so those tests get it with the suppressions;
# every other test keeps the fast one and no suppression at all.
suppressions="$build/lsan-system-libraries.supp"
cat > "$suppressions" <<'SUPP'
# Blocks that the system's display libraries keep until the process ends.
leak:libSDL2-2.0.so
leak:libdbus-1.so
leak:libGLX_mesa.so
# The sanitizer's own: as a thread starts, glibc's answer to its question for the thread's
# stack holds a block until the start is over, and a program that ends while its thread for
# SIGINT and SIGTERM is still starting (without a display kerval ends at once) leaves it. No
# block of the program's own is allocated under that frame.
leak:GetThreadStackTopAndBottom
SUPP

status=0
# The two runs go side by side; the second's lines are shown once both are over, so that the
# two never mix.
second=$(mktemp)
trap 'rm -f "$second"' EXIT
# Where the window draws through GL (a 30-bit screen, Wayland), Mesa's llvmpipe JIT registers
# its unwind tables while the slow unwinder walks them and both lock up: softpipe has no JIT.
# The suppression counts would add lines to what the tests read on standard error.
ASAN_OPTIONS="$asan_options:fast_unwind_on_malloc=0" GALLIUM_DRIVER=softpipe \
  LSAN_OPTIONS="suppressions=$suppressions:print_suppressions=0" \
  ctest --test-dir "$build" --output-on-failure -j "$(nproc)" --label-regex '^(e2e|install)$' \
  >"$second" 2>&1 &
slow=$!
ASAN_OPTIONS="$asan_options" \
  ctest --test-dir "$build" --output-on-failure -j "$(nproc)" \
  --label-exclude '^(web|e2e|install|package|readme|wayland|style|layers|translations)$' ||
  status=$?
wait "$slow" || status=$?
cat "$second"
exit $status
