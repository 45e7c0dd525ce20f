#!/usr/bin/env bash
# Builds kerval-VERSION-windows-x86_64.zip with Debian's mingw-w64: kerval.exe linked
# statically and stripped, its catalogues in locale beside it, COPYING, the notices of the
# runtime libraries linked in, a short how-to-play and the source of this version. Prints the
# zip's path.
#   scripts/windows-zip.sh [--build-dir DIR]
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/common.sh"

build="$kerval_root/build-windows"
read_build_dir "$@"

install_missing "${build_packages[@]}" "${windows_packages[@]}"
configure windows "$build" >/dev/null
cmake --build "$build" --target kerval kerval_catalogues >/dev/null

version=$(sed -n 's/^CMAKE_PROJECT_VERSION:STATIC=//p' "$build/CMakeCache.txt")
name="kerval-$version-windows-x86_64"
stage="$build/zip/$name"
rm -rf "$build/zip"
mkdir -p "$stage"

x86_64-w64-mingw32-strip -o "$stage/kerval.exe" "$build/src/frontend/kerval.exe"
# The catalogues msgfmt compiled, as locale\LL\LC_MESSAGES\kerval.mo, where kerval.exe looks.
cp -r "$build/locale" "$stage/locale"
cp "$kerval_root/COPYING" "$stage/COPYING"
sed "s/@VERSION@/$version/g" "$kerval_root/dist/windows/README.txt.in" >"$stage/README.txt"
{
  cat "$kerval_root/dist/windows/NOTICES.txt.in"
  for package in mingw-w64-common gcc-mingw-w64-base; do
    printf '\n==== %s: /usr/share/doc/%s/copyright ====\n\n' "$package" "$package"
    cat "/usr/share/doc/$package/copyright"
  done
} >"$stage/NOTICES.txt"

# The source as git has it; outside a checkout, the tree without its build folders.
source_archive="$stage/kerval-$version-source.tar.gz"
if git -C "$kerval_root" rev-parse --git-dir >/dev/null 2>&1; then
  git -C "$kerval_root" archive --format=tar.gz --prefix="kerval-$version/" -o "$source_archive" HEAD
else
  tar -C "$(dirname "$kerval_root")" --exclude='build*' --transform "s|^$(basename "$kerval_root")|kerval-$version|" \
    -czf "$source_archive" "$(basename "$kerval_root")"
fi

# Windows' line ends in the texts a player opens with Notepad.
for text in COPYING README.txt NOTICES.txt; do
  sed -i 's/\r*$/\r/' "$stage/$text"
done

(cd "$build/zip" && cmake -E tar cf "$name.zip" --format=zip "$name")
echo "$build/zip/$name.zip"
