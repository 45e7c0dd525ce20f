#!/usr/bin/env bash
# Installs kerval into a temporary prefix, checks and validates what was installed (desktop
# entry, AppStream metainfo, icons, manual) and starts the installed program in Xvfb through
# its desktop entry's command: the window must appear and Esc must end it with status 0.
#   scripts/install-check.sh                  builds as the README says (scripts/play.sh
#                                             --build-only) and installs that build
#   scripts/install-check.sh --build-dir DIR  checks that build as it is; exits 77 (skipped)
#                                             when a validator or an X tool is missing
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/common.sh"
source "$kerval_root/scripts/checks.sh"

build=""
read_build_dir "$@"

tools=(desktop-file-validate appstreamcli Xvfb xdotool openbox wmctrl xmessage readelf)
if [ -z "$build" ]; then
  install_missing "${build_packages[@]}" desktop-file-utils appstream xvfb xauth \
    xdotool openbox wmctrl x11-utils binutils
  # The README's own order: the game's build, then `cmake --install build`.
  "$kerval_root/scripts/play.sh" --build-only
  build="$kerval_root/build"
else
  skip_without "${tools[@]}"
fi

# A temporary folder ($kx_work, removed at exit) and the X session helpers.
source "$kerval_root/scripts/kerval_in_xvfb.sh"

prefix="$kx_work/prefix"
cmake --install "$build" --prefix "$prefix" > "$kx_work/install.log"
app_id=$(sed -n 's|.*<id>\(.*\)</id>.*|\1|p' "$prefix"/share/metainfo/*.metainfo.xml | head -n1)
echo "installed $app_id into $prefix:"
(cd "$prefix" && find . -type f | sort | sed 's|^\./|  |')

desktop="$prefix/share/applications/$app_id.desktop"
metainfo="$prefix/share/metainfo/$app_id.metainfo.xml"
for file in "$prefix/bin/kerval" "$desktop" "$metainfo" "$prefix/share/man/man6/kerval.6"; do
  [ -f "$file" ] || fail "${file#"$prefix"/} was not installed"
done
[ -x "$prefix/bin/kerval" ] || fail "bin/kerval is not executable"

# Each icon is a PNG of its folder's size: width and height stand in the IHDR chunk.
for size in 16 32 48 64 128 256; do
  icon="$prefix/share/icons/hicolor/${size}x${size}/apps/$app_id.png"
  if [ ! -f "$icon" ]; then fail "no ${size}x${size} icon"; continue; fi
  signature=$(od -An -tx1 -N8 "$icon" | tr -d ' \n')
  dimensions=$(od -An -tu4 --endian=big -j16 -N8 "$icon" | xargs)
  [ "$signature" = 89504e470d0a1a0a ] || fail "the ${size}x${size} icon is not a PNG"
  [ "$dimensions" = "$size $size" ] || fail "the ${size}x${size} icon is $dimensions"
done

grep -qx "Icon=$app_id" "$desktop" || fail "the desktop entry does not name the icon $app_id"
desktop-file-validate "$desktop" || fail "desktop-file-validate"
appstreamcli validate --no-net --explain "$metainfo" || fail "appstreamcli validate"
appstreamcli validate-tree --no-net "$prefix" || fail "appstreamcli validate-tree"
man -l --warnings "$prefix/share/man/man6/kerval.6" > /dev/null 2> "$kx_work/man.log" || true
[ ! -s "$kx_work/man.log" ] || { cat "$kx_work/man.log"; fail "the manual has warnings"; }
# Each language of po/LINGUAS: its manual, and its words in the desktop entry and the metainfo.
# groff cannot break or adjust lines of Chinese or Japanese, which have no spaces, and says so;
# lintian passes over those two warnings there, and so does this check. Thai has spaces
# between its phrases, and its page is set unjustified (po/man/th.add): no warning at all.
mapfile -t languages < <(grep -v '^#' "$kerval_root/po/LINGUAS")
for lang in "${languages[@]}"; do
  page="$prefix/share/man/$lang/man6/kerval.6"
  if [ ! -f "$page" ]; then fail "share/man/$lang/man6/kerval.6 was not installed"; continue; fi
  unbreakable="^$"
  [[ $lang != ja* && $lang != zh* ]] || unbreakable="cannot adjust line\|can't break line"
  man -l --warnings "$page" 2>&1 >/dev/null | grep -v "$unbreakable" >"$kx_work/man.log" || true
  [ ! -s "$kx_work/man.log" ] || { cat "$kx_work/man.log"; fail "the $lang manual has warnings"; }
  ! cmp -s "$page" "$prefix/share/man/man6/kerval.6" || fail "the $lang manual is the English one"
  grep -q "^Comment\[$lang\]=" "$desktop" || fail "the desktop entry has no $lang comment"
  grep -q "<summary xml:lang=\"$lang\">" "$metainfo" || fail "the metainfo has no $lang summary"
done
# An installed program must not reach back into the build tree for its libraries.
if readelf -d "$prefix/bin/kerval" | grep -E 'R(UN)?PATH' | grep -q "$build"; then
  fail "bin/kerval keeps a library path into the build folder"
fi

# The installed program, started as its desktop entry says, with only the prefix on PATH.
command_line=$(sed -n 's/^Exec=//p' "$desktop")
kx_start_display
# The Exec line is split into words as the desktop does (it has no quoting to honour).
# shellcheck disable=SC2086
kx_start_kerval env PATH="$prefix/bin:/usr/bin:/bin" $command_line
echo "the installed kerval opened its window ($kx_window) on display $DISPLAY"
# The menu drawn (its first panel's yellow frame) before a key is typed at it.
kx_wait_pixel 2 2 "$kx_yellow"
kx_keys Escape
kx_wait_end
if [ "$kx_status" -eq 0 ]; then
  echo "Esc ended it with status 0"
else
  fail "the installed kerval ended with status $kx_status"
fi
[ -s "$kx_work/kerval.log" ] && { echo "kerval said:"; cat "$kx_work/kerval.log"; }

end_checks "the installed tree validates and the installed kerval runs"
