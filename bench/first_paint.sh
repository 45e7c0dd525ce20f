#!/usr/bin/env bash
# The browser page's first picture of the menu beside a bare page that draws one 640x480
# canvas, in one run of headless Chromium: each page loaded in turn into a fresh browser
# context (nothing cached), both served by the same local server, the order of each pair
# alternating: the time from the start of the load to the first animation frame after the
# menu's pixels were put on the canvas, and the browser's own first paint; for kerval also when
# its program presented its own first picture. Prints each load, the medians and kerval's
# ratio to the bare page's.
#   bench/first_paint.sh [WORK] [LOADS]
#   (defaults: build-test/tests/web/work, where the browser test (ctest -L web) builds the page
#   and installs its driver; 15 loads of each page)
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
work=${1:-$root/build-test/tests/web/work}
if [ ! -d "$work" ]; then
  echo "$0: $work is no folder: run the browser test first (ctest --test-dir build-test -L web)" >&2
  exit 2
fi
work=$(cd "$work" && pwd)
loads=${2:-15}
site=$work/build-web/site
node_modules=$work/node/node_modules
for needed in "$site/index.html" "$node_modules/playwright-core/package.json"; do
  if [ ! -f "$needed" ]; then
    echo "$0: $needed is missing: run the browser test first (ctest --test-dir build-test -L web)" >&2
    exit 2
  fi
done
exec node "$root/bench/first_paint.mjs" "$site" "$node_modules" "$(command -v chromium)" "$loads"
