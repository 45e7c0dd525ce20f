#!/usr/bin/env bash
# Installs what is missing, builds kerval and starts it.
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/common.sh"
install_missing "${build_packages[@]}"
cmake -S "$kerval_root" -B "$kerval_root/build" -G Ninja -DCMAKE_BUILD_TYPE=Release \
  -DKERVAL_TESTS=OFF -DKERVAL_BENCH=OFF -DKERVAL_TOOLS=OFF
cmake --build "$kerval_root/build" --target kerval
exec "$kerval_root/build/src/frontend/kerval"
