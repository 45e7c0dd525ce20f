#!/usr/bin/env bash
# Runs a Windows program under wine, as the Windows build runs its tests and its build-time
# tools: in $WINEPREFIX (made at the first use when absent), without wine's debugging chatter
# and without its offers to install .NET and a browser engine, and with the program's exit
# status as its own.
set -euo pipefail
export WINEPREFIX=${WINEPREFIX:-${XDG_CACHE_HOME:-$HOME/.cache}/kerval/wine}
export WINEDEBUG=${WINEDEBUG:--all}
export WINEDLLOVERRIDES=${WINEDLLOVERRIDES:-mscoree,mshtml=}
mkdir -p "$(dirname "$WINEPREFIX")"
exec wine "$@"
