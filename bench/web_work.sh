# The browser benches' shared start: the folder where the browser test (ctest -L web) built the
# page and installed its driver, as absolute paths in work, site and node_modules.
# shellcheck shell=bash
#   source bench/web_work.sh [WORK]
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
work=${1:-$root/build-test/tests/web/work}
if [ ! -d "$work" ]; then
  echo "$0: $work is no folder: run the browser test first (ctest --test-dir build-test -L web)" >&2
  exit 2
fi
work=$(cd "$work" && pwd)
site=$work/build-web/site
node_modules=$work/node/node_modules
for needed in "$site/index.html" "$node_modules/playwright-core/package.json"; do
  if [ ! -f "$needed" ]; then
    echo "$0: $needed is missing: run the browser test first (ctest --test-dir build-test -L web)" >&2
    exit 2
  fi
done
export root work site node_modules
