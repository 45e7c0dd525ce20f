#!/usr/bin/env bash
# The browser page's figures beside a bare canvas page, in one run of headless Chromium: the
# first key taken (the board drawn, read from the canvas's pixels) under a slow 4G link and a
# 4x slower CPU, the bytes of a first visit against those the page needs (bench/page_figures.mjs),
# and Lighthouse 12.2.3's four scores and the layout shift on the phone and desk settings, the
# median of three runs each (bench/lighthouse.mjs; the lock file in bench/lighthouse/ pins it,
# installed there from npm on the first run). The page is served as the README tells a host to.
#   bench/page_figures.sh [WORK] [LOADS] [RUNS] [REFERENCE_SITE]
#   (defaults: build-test/tests/web/work, where the browser test (ctest -L web) builds the page
#   and installs its driver; 5 loads of each page; 3 Lighthouse runs of each setting; a
#   REFERENCE_SITE, the folder of another build (a copy of the last one, say), is measured beside
#   the page in the same runs)
set -euo pipefail
# shellcheck source=bench/web_work.sh
source "$(dirname "${BASH_SOURCE[0]}")/web_work.sh" "${1:-}"
loads=${2:-5}
runs=${3:-3}
reference=()
if [ -n "${4:-}" ]; then
  reference=("$(cd "$4" && pwd)")
fi
lighthouse_dir=$work/lighthouse
if ! cmp -s "$root/bench/lighthouse/package-lock.json" "$lighthouse_dir/package-lock.json" ||
   [ ! -f "$lighthouse_dir/node_modules/lighthouse/package.json" ]; then
  mkdir -p "$lighthouse_dir"
  cp "$root/bench/lighthouse/package.json" "$root/bench/lighthouse/package-lock.json" "$lighthouse_dir/"
  (cd "$lighthouse_dir" && npm ci --no-audit --no-fund --loglevel=error)
fi
chromium=$(command -v chromium)
node "$root/bench/page_figures.mjs" "$site" "$node_modules" "$chromium" "$loads" "${reference[@]}"
KERVAL_WEB_NODE_MODULES=$node_modules node "$root/bench/lighthouse.mjs" "$site" "$node_modules" \
  "$(cd "$lighthouse_dir" && pwd)/node_modules" "$chromium" "$runs" "${reference[@]}"
