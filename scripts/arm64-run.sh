#!/usr/bin/env bash
# Runs an arm64 Linux program under qemu-user, as the arm64 build runs its tests and its window:
# the C and C++ libraries from the cross compiler's packages (/usr/aarch64-linux-gnu), every
# other library from the folder of Debian's arm64 packages that scripts/arm64.sh unpacked
# (LIBRARIES, whose file library-folders names the folders of its shared libraries).
#   scripts/arm64-run.sh LIBRARIES PROGRAM [ARGUMENT...]
set -euo pipefail
[ $# -ge 2 ] || { echo "usage: $0 LIBRARIES PROGRAM [ARGUMENT...]" >&2; exit 2; }
libraries=$1
shift
[ -f "$libraries/library-folders" ] ||
  { echo "$0: $libraries holds no arm64 libraries: scripts/arm64.sh fetches them" >&2; exit 1; }
path=$(sed "s|^|$libraries/|" "$libraries/library-folders" | paste -sd:)
# -E sets the variable for the program alone: qemu itself is linked statically.
exec qemu-aarch64-static -L /usr/aarch64-linux-gnu -E "LD_LIBRARY_PATH=$path" "$@"
