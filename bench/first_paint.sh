#!/usr/bin/env bash
# The browser page's first picture of the menu beside a bare page that draws one 640x480
# canvas, in one run of headless Chromium: each page loaded in turn into a fresh browser
# context (nothing cached), each served by a local server of its own, the order of the pages
# turning each round: the time from the start of the load to the first animation frame after
# the menu's pixels were put on the canvas, and the browser's own first paint; for kerval also
# when its program presented its own first picture. Prints each load, the medians and kerval's
# ratio to the bare page's. Further sites (say the page as built before a change, copied
# aside) are loaded in the same rounds, each with its own medians and ratio. Where the machine
# is loaded, bench/first_paint_trace.mjs (the arguments of first_paint.mjs) reads each load's
# main-thread work before the first frame from a trace, as thread time.
#   bench/first_paint.sh [WORK] [LOADS] [SITE...]
#   (defaults: build-test/tests/web/work, where the browser test (ctest -L web) builds the page
#   and installs its driver; 15 loads of each page)
set -euo pipefail
# shellcheck source=bench/web_work.sh
source "$(dirname "${BASH_SOURCE[0]}")/web_work.sh" "${1:-}"
loads=${2:-15}
exec node "$root/bench/first_paint.mjs" "$site" "$node_modules" "$(command -v chromium)" "$loads" "${@:3}"
