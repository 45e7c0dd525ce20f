#!/usr/bin/env bash
# Builds the browser version as scripts/web.sh does and plays it in headless Chromium.
#   run_web_test.sh REFERENCE_PROGRAM WORK_DIR [KERVAL_ICON]
# KERVAL_WEB_TEST_FILE names the test file of this folder to run; unset, it builds the page and
# installs the driver, which the test files then share (CTest runs this first, as a fixture).
# Exits 77 (skipped) when emcc or chromium is not installed; anything else missing is a failure.
set -euo pipefail
reference=$1
work=$2
icon_program=${3:-}
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
root=$(cd "$here/../.." && pwd)

for tool in emcc chromium; do
  if ! command -v "$tool" >/dev/null; then
    echo "SKIP: $tool is not installed (Debian packages emscripten and chromium)"
    exit 77
  fi
done
mkdir -p "$work"

node_dir="$work/node"
if [ -z "${KERVAL_WEB_TEST_FILE:-}" ]; then
  "$root/scripts/web.sh" --build-dir "$work/build-web" ${icon_program:+--icon-program "$icon_program"}

  # Playwright's driver and the accessibility rules of axe-core as the lock file pins them; the
  # driver drives the system's chromium and fetches no browser of its own.
  if ! cmp -s "$here/package-lock.json" "$node_dir/package-lock.json" ||
     [ ! -f "$node_dir/node_modules/playwright-core/package.json" ]; then
    mkdir -p "$node_dir"
    cp "$here/package.json" "$here/package-lock.json" "$node_dir/"
    (cd "$node_dir" && npm ci --no-audit --no-fund --loglevel=error)
  fi
  exit 0
fi

export KERVAL_WEB_SITE="$work/build-web/site"
export KERVAL_WEB_REFERENCE="$reference"
export KERVAL_WEB_WORK="$work"
export KERVAL_WEB_NODE_MODULES="$node_dir/node_modules"
export KERVAL_WEB_CHROMIUM
KERVAL_TEST_DEADLINE_SECONDS=$(python3 "$root/scripts/x_session.py" deadline)
export KERVAL_TEST_DEADLINE_SECONDS
KERVAL_WEB_CHROMIUM=$(command -v chromium)
exec node --test "$here/$KERVAL_WEB_TEST_FILE"
