#!/usr/bin/env bash
# The arm64 Linux build, tested under qemu. Every step first builds build-arm64 with Debian's
# cross compiler, against Debian's own arm64 libraries for the window (SDL2, Xlib, zlib),
# fetched once into the build folder. The step "suites" runs its suites under qemu-aarch64
# (CTest runs each through the emulator); "screens LINUX_BUILD" holds what the arm64 build
# draws against that machine's own build: the headless screens (the menu, and each game's
# puzzle for one seed) byte for byte, and the menu of the real window, the arm64 kerval under
# qemu in Xvfb beside the Linux one (tests/e2e/arm64_window_e2e.py). Without a step: both,
# against build-test.
#   scripts/arm64.sh [--build-dir DIR] [suites] [screens LINUX_BUILD]
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/common.sh"

build="$kerval_root/build-arm64"
read_cross_steps screens "$@"

# What the window is built against: headers, link libraries, SDL's CMake package.
arm64_link_packages=(libsdl2-dev libx11-dev x11proto-dev zlib1g-dev)
# What it runs with: these and every package they depend on, as apt resolves them.
arm64_run_packages=(libsdl2-2.0-0 libx11-6 zlib1g)
# Brought by the cross compiler's own packages (/usr/aarch64-linux-gnu): left out.
cross_compiler_own='libc6|libgcc-s1|libstdc\+\+6|gcc-[0-9]+-base'

die() {
  echo "$(basename "$0"): $*" >&2
  exit 1
}

# fetch_arm64_libraries FOLDER APT_FOLDER: Debian's arm64 packages above, unpacked into FOLDER
# with dpkg -x, and FOLDER/library-folders naming the folders of their shared libraries, one
# a line. apt works in APT_FOLDER alone (its lists, cache and state; the machine's
# sources, keys and settings), so that this machine's own packages and its list of
# architectures stay as they are. The packages are fetched once and kept there; each is held
# against the SHA-256 of the package list, whose signature apt has checked, before it is
# unpacked. Nothing is done when FOLDER holds these packages already.
fetch_arm64_libraries() {
  local folder=$1 apt_folder=$2 wanted
  wanted="link: ${arm64_link_packages[*]}; run: ${arm64_run_packages[*]}"
  if [ "$(head -n 1 "$folder/packages" 2>/dev/null)" = "$wanted" ]; then
    return 0
  fi
  mkdir -p "$apt_folder/lists/partial" "$apt_folder/cache/archives/partial" "$apt_folder/debs"
  touch "$apt_folder/status"
  # apt fetches as its own unprivileged user where it can, here as in its own cache.
  if [ "$(id -u)" -eq 0 ] && id _apt >/dev/null 2>&1; then
    chown _apt "$apt_folder/debs"
  fi
  local apt=(-o APT::Architecture=arm64 -o APT::Architectures::=arm64
             -o Dir::State="$apt_folder" -o Dir::State::Lists="$apt_folder/lists"
             -o Dir::State::status="$apt_folder/status" -o Dir::Cache="$apt_folder/cache"
             -o Acquire::Languages=none)
  echo "Fetching Debian's arm64 package lists for the window's libraries"
  apt-get "${apt[@]}" -qq --error-on=any update ||
    die "Debian's arm64 package lists could not be fetched from the mirror that this" \
        "machine's apt sources name: the arm64 window cannot be built without them"
  local packages
  packages=$(apt-get "${apt[@]}" -s install --no-install-recommends "${arm64_run_packages[@]}" |
               awk '/^Inst / {print $2}' | grep -vxE "$cross_compiler_own") ||
    die "apt found no arm64 packages for ${arm64_run_packages[*]}"
  # Each package's file as apt-get download names it, and its SHA-256 from the signed list.
  local described
  # shellcheck disable=SC2086  # the package names, one word each
  described=$(apt-cache "${apt[@]}" show --no-all-versions "${arm64_link_packages[@]}" $packages |
                awk '/^Package: / {p = $2} /^Version: / {v = $2} /^Architecture: / {a = $2}
                     /^SHA256: / {f = v; gsub(":", "%3a", f); print p "=" v, p "_" f "_" a ".deb", $2}') ||
    die "apt has no description of the arm64 packages"
  local pinned file sum missing=()
  while read -r pinned file sum; do
    if ! echo "$sum  $apt_folder/debs/$file" | sha256sum -c --status 2>/dev/null; then
      rm -f "$apt_folder/debs/$file"
      missing+=("$pinned")
    fi
  done <<<"$described"
  if [ ${#missing[@]} -gt 0 ]; then
    echo "Fetching ${#missing[@]} arm64 packages"
    (cd "$apt_folder/debs" && apt-get "${apt[@]}" -qq download "${missing[@]}") ||
      die "the arm64 packages could not be fetched from Debian's mirror"
  fi
  # Versions that the lists no longer name go.
  local kept
  for kept in "$apt_folder"/debs/*.deb; do
    grep -qF " ${kept##*/} " <<<"$described" || rm -f "$kept"
  done
  rm -rf "$folder"
  mkdir -p "$folder"
  while read -r pinned file sum; do
    echo "$sum  $apt_folder/debs/$file" | sha256sum -c --status ||
      die "$file does not match the SHA-256 of Debian's signed package list"
    dpkg -x "$apt_folder/debs/$file" "$folder"
  done <<<"$described"
  # A link to an absolute path points into the folder, as it does on an arm64 machine (such as
  # libz.so, which the linker would else pass over for libz.a).
  local link
  while IFS= read -r -d '' link; do
    ln -sfnr "$folder$(readlink "$link")" "$link"
  done < <(find "$folder" -type l -lname '/*' -print0)
  # The folders of their shared libraries, for the linker and for the programs that run (some
  # stand in a folder of the package's own, which its library names as its run path).
  (cd "$folder" && find . -name '*.so*' -printf '%h\n' | sed 's|^\./||' | sort -u) \
    >"$folder/library-folders"
  { echo "$wanted"; cut -d' ' -f1 <<<"$described"; } >"$folder/packages"
}

install_missing "${build_packages[@]}" "${arm64_packages[@]}" xvfb xdotool openbox wmctrl x11-utils \
  imagemagick python3
fetch_arm64_libraries "$build/arm64-libraries" "$build/arm64-apt"
configure arm64 "$build"
cmake --build "$build"
if "$suites"; then
  ctest --test-dir "$build" --output-on-failure -j "$(nproc)"
fi

[ -n "$linux_build" ] || exit 0
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
arm64_run=("$kerval_root/scripts/arm64-run.sh" "$build/arm64-libraries")
arm64_screens=("${arm64_run[@]}" "$build/tests/web/web_reference_screens")
amd64_screens=("$linux_build/tests/web/web_reference_screens")
failed=0
# screen NAME ARGUMENT...: the screen drawn by both builds, compared.
screen() {
  local name=$1
  shift
  "${arm64_screens[@]}" "$1" "$work/$name.arm64" "${@:2}"
  "${amd64_screens[@]}" "$1" "$work/$name.amd64" "${@:2}"
  if cmp -s "$work/$name.arm64" "$work/$name.amd64"; then
    echo "arm64 draws the $name as amd64 does, byte for byte"
  else
    echo "FAIL: arm64 draws the $name otherwise than amd64: $(cmp "$work/$name.arm64" "$work/$name.amd64" | head -1)"
    failed=1
  fi
}
screen menu menu
for game in 1 2 3 4; do
  screen "puzzle of game $game" play 2027 "$game"
done
python3 "$kerval_root/tests/e2e/arm64_window_e2e.py" "$linux_build/src/frontend/kerval" \
  "${arm64_run[@]}" "$build/src/frontend/kerval" || failed=1
exit "$failed"
