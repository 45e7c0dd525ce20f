#!/usr/bin/env bash
# Installs what is missing and builds kerval for the browser into build-web/site/; with --serve
# it then serves that folder on http://127.0.0.1:8000/ (or the port given after --serve).
#   scripts/web.sh [--build-dir DIR] [--icon-program KERVAL_ICON] [--serve [PORT]]
# The manifest's icons are drawn by kerval_icon built for this machine (in DIR/host unless one
# is given).
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/common.sh"

build="$kerval_root/build-web"
serve=false
port=8000
icon_program=
while [ $# -gt 0 ]; do
  case "$1" in
    --build-dir) build=$2; shift 2 ;;
    --icon-program) icon_program=$2; shift 2 ;;
    --serve)
      serve=true; shift
      if [ $# -gt 0 ] && [[ $1 =~ ^[0-9]+$ ]]; then port=$1; shift; fi ;;
    *) echo "usage: $0 [--build-dir DIR] [--icon-program KERVAL_ICON] [--serve [PORT]]" >&2
       exit 2 ;;
  esac
done

install_missing cmake ninja-build emscripten brotli terser python3
if [ -z "$icon_program" ]; then
  install_missing "${build_packages[@]}"
  configure game "$build/host"
  cmake --build "$build/host" --target kerval_icon
  icon_program="$build/host/dist/kerval_icon"
fi
if [ ! -x "$icon_program" ]; then
  echo "$0: $icon_program is not a program" >&2
  exit 2
fi
icon_program=$(cd "$(dirname "$icon_program")" && pwd)/$(basename "$icon_program")

# Debian's emcc runs its JavaScript optimiser with the machine's node, which finds Debian's
# JavaScript modules (acorn) only when told where they are.
acorn_package=$(dpkg -L node-acorn 2>/dev/null | grep -m1 '/acorn/package.json$' || true)
debian_node_modules=$(dirname "$(dirname "${acorn_package:-/usr/share/nodejs/acorn/package.json}")")
export NODE_PATH="$debian_node_modules${NODE_PATH:+:$NODE_PATH}"

configure web "$build" -DKERVAL_ICON_PROGRAM="$icon_program"
cmake --build "$build" --target kerval_site
echo "The page is in $build/site: serve that folder and open index.html."

if $serve; then
  echo "Serving on http://127.0.0.1:$port/ (Ctrl+C stops)"
  exec python3 -m http.server --bind 127.0.0.1 --directory "$build/site" "$port"
fi
