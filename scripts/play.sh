#!/usr/bin/env bash
# Installs what is missing, builds kerval with what `cmake --install build` installs, and
# starts it; with --build-only it stops after the build. Other arguments go to kerval.
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/common.sh"
build_only=false
if [ "${1:-}" = --build-only ]; then
  build_only=true
  shift
fi
install_missing "${build_packages[@]}"
configure game "$kerval_root/build"
cmake --build "$kerval_root/build"
"$build_only" && exit 0
exec "$kerval_root/build/src/frontend/kerval" "$@"
