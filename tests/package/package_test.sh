#!/usr/bin/env bash
# The Debian package as a user gets it: built with dpkg-buildpackage in a scratch copy of the
# work tree (what a fresh clone has), its file list and relations checked, lintian clean of
# errors and warnings, then unpacked into a temporary folder (nothing is installed on this
# machine) and started in Xvfb: the menu on screen, Esc ends it with status 0, and --version
# prints the package's version. Exits 77 (skipped) when a packaging or X tool is missing.
#   package_test.sh SOURCE_ROOT
set -euo pipefail
root=$1
# shellcheck source=../../scripts/checks.sh
source "$root/scripts/checks.sh"
skip_without git dpkg-buildpackage dpkg-deb dpkg-parsechangelog lintian Xvfb xdotool openbox \
             wmctrl import
# A temporary folder ($kx_work, removed at exit) and the X session helpers.
# shellcheck source=../../scripts/kerval_in_xvfb.sh
source "$root/scripts/kerval_in_xvfb.sh"

# Tracked and new files, without build folders or anything else .gitignore leaves out.
copy="$kx_work/kerval"
mkdir "$copy"
git -C "$root" ls-files -z --cached --others --exclude-standard |
  tar -C "$root" --null -T - --ignore-failed-read -cf - 2>/dev/null | tar -C "$copy" -xf -

echo "building the package in $copy"
if ! (cd "$copy" && dpkg-buildpackage -us -uc -b) >"$kx_work/build.log" 2>&1; then
  tail -n 60 "$kx_work/build.log"
  kx_die "dpkg-buildpackage failed"
fi
version=$(dpkg-parsechangelog -l "$copy/debian/changelog" -S Version)
arch=$(dpkg-architecture -qDEB_HOST_ARCH)
deb="$kx_work/kerval_${version}_${arch}.deb"
[ -f "$deb" ] || kx_die "no $(basename "$deb") was built"
echo "built $(basename "$deb"), $(stat -c %s "$deb") bytes"

# Exactly these files, and folders only on their way.
app=org.kerval.kerval
expected=(usr/games/kerval "usr/share/applications/$app.desktop"
          usr/share/doc/kerval/changelog.gz usr/share/doc/kerval/copyright
          usr/share/man/man6/kerval.6.gz "usr/share/metainfo/$app.metainfo.xml")
for size in 16 32 48 64 128 256; do
  expected+=("usr/share/icons/hicolor/${size}x${size}/apps/$app.png")
done
mapfile -t languages < <(grep -v '^#' "$copy/po/LINGUAS")
for lang in "${languages[@]}"; do
  expected+=("usr/share/man/$lang/man6/kerval.6.gz" "usr/share/locale/$lang/LC_MESSAGES/kerval.mo")
done
dpkg-deb -c "$deb" | awk '$1 !~ /^d/ {print $6}' | sed 's|^\./||' | sort >"$kx_work/files"
printf '%s\n' "${expected[@]}" | sort >"$kx_work/expected"
diff -u "$kx_work/expected" "$kx_work/files" || fail "the package's files are not the expected ones"
dpkg-deb -c "$deb" | awk '$1 ~ /^-/ && $1 != "-rw-r--r--" && $1 != "-rwxr-xr-x" {print}' \
  >"$kx_work/modes"
[ ! -s "$kx_work/modes" ] || { cat "$kx_work/modes"; fail "files with unusual modes"; }
depends=$(dpkg-deb -f "$deb" Depends)
[[ $depends == *libsdl2-2.0-0* ]] || fail "Depends has no SDL: $depends"
# The terminal writes its sixel itself: libsixel only decodes the pictures in the tests.
[[ $depends != *libsixel* ]] || fail "Depends has libsixel, which kerval does not link: $depends"
[ "$(dpkg-deb -f "$deb" Recommends)" = libdecor-0-plugin-1-cairo ] ||
  fail "Recommends is '$(dpkg-deb -f "$deb" Recommends)'"

# One licence everywhere: COPYING is the GPL version 2, the copyright file says GPL-2+ for
# every file, and the metainfo says the same in SPDX terms.
common_gpl=/usr/share/common-licenses/GPL-2
[ ! -f "$common_gpl" ] || cmp -s "$copy/COPYING" "$common_gpl" || fail "COPYING is not the GPL-2"
licences=$(sed -n 's/^License: //p' "$copy/debian/copyright" | sort -u)
[ "$licences" = GPL-2+ ] || fail "debian/copyright names the licences: $licences"
# Read whole before it is searched: grep -q would stop reading at the match, and tar, still
# writing, would die of the closed pipe.
metainfo=$(dpkg-deb --fsys-tarfile "$deb" | tar -xOf - "./usr/share/metainfo/$app.metainfo.xml")
[[ $metainfo == *'<project_license>GPL-2.0-or-later</project_license>'* ]] ||
  fail "the metainfo's project_license is not GPL-2.0-or-later"

# Errors and warnings fail; informational tags are shown.
changes="$kx_work/kerval_${version}_${arch}.changes"
lintian --info --display-info --fail-on error,warning "$changes" >"$kx_work/lintian.log" 2>&1 ||
  fail "lintian"
sed -i '/running with root privileges/d' "$kx_work/lintian.log"
if [ -s "$kx_work/lintian.log" ]; then echo "lintian says:"; cat "$kx_work/lintian.log"; else
  echo "lintian: no tags"; fi

unpacked="$kx_work/unpacked"
dpkg-deb -x "$deb" "$unpacked"
kerval="$unpacked/usr/games/kerval"
said=$("$kerval" --version) || fail "kerval --version ended with status $?"
# Its first line names the program and its version; the copyright and licence follow.
[ "${said%%$'\n'*}" = "kerval $version" ] ||
  fail "kerval --version says '${said%%$'\n'*}', the package is $version"

kx_start_menu "$kerval"
echo "the packaged kerval shows its menu on display $DISPLAY"
kx_keys Escape
kx_wait_end
[ "$kx_status" -eq 0 ] || fail "Esc at the menu ended the packaged kerval with status $kx_status"

end_checks "the package builds, passes lintian, and its kerval runs"
