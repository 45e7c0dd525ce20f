# Shared by the scripts: installing what is missing and configuring the build.
# Its variables are for the scripts that source it, so none is unused here.
# shellcheck shell=bash disable=SC2034

kerval_root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)

# Installs, through apt, whichever of the given Debian packages are not installed yet.
install_missing() {
  local missing=()
  for package in "$@"; do
    dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q "install ok installed" ||
      missing+=("$package")
  done
  [ ${#missing[@]} -eq 0 ] && return 0
  echo "Installing: ${missing[*]}"
  local sudo=()
  [ "$(id -u)" -eq 0 ] || sudo=(sudo)
  # Another install under way (the system's own, or a second script) is waited for, not failed.
  local wait=(-o DPkg::Lock::Timeout=600)
  "${sudo[@]}" apt-get "${wait[@]}" update -qq
  DEBIAN_FRONTEND=noninteractive "${sudo[@]}" apt-get "${wait[@]}" install -y -qq \
    --no-install-recommends "${missing[@]}"
}

# read_build_dir ARGUMENT...: for a script whose one option is --build-dir DIR, sets $build to
# DIR (and leaves it as it was without the option); anything else gets the usage line and
# status 2.
read_build_dir() {
  while [ $# -gt 0 ]; do
    case "$1" in
      --build-dir)
        [ $# -ge 2 ] || break
        build=$2
        shift 2
        ;;
      *) break ;;
    esac
  done
  [ $# -eq 0 ] || { echo "usage: $0 [--build-dir DIR]" >&2; exit 2; }
}

# read_cross_steps CHECK ARGUMENT...: for a cross build's script, whose steps are "suites" (its
# own build and suites under the emulator) and "CHECK LINUX_BUILD" (held against that Linux
# build), and whose one option is --build-dir DIR: sets $suites, $linux_build and $build.
# Without a step, both steps, against build-test; anything else gets the usage line, status 2.
read_cross_steps() {
  local check=$1 arguments=()
  shift
  suites=false
  linux_build=""
  while [ $# -gt 0 ]; do
    case "$1" in
      suites) suites=true; shift ;;
      "$check")
        [ $# -ge 2 ] ||
          { echo "usage: $0 [--build-dir DIR] [suites] [$check LINUX_BUILD]" >&2; exit 2; }
        linux_build=$2
        shift 2
        ;;
      *) arguments+=("$1"); shift ;;
    esac
  done
  read_build_dir "${arguments[@]+"${arguments[@]}"}"
  if ! "$suites" && [ -z "$linux_build" ]; then
    suites=true
    linux_build="$kerval_root/build-test"
  fi
}

# configure PRESET DIR [CMAKE ARGUMENT...]: configures DIR as CMakePresets.json's PRESET has it,
# the one place where each build's options are written.
configure() {
  local preset=$1 dir=$2
  shift 2
  cmake -S "$kerval_root" --preset "$preset" -B "$dir" "$@"
}

# What building the game needs.
build_packages=(build-essential cmake ninja-build pkg-config libsdl2-dev libx11-dev libpng-dev
                zlib1g-dev gettext po4a)

# What building kerval.exe and its zip needs, on top of the game's packages; the Windows
# program's tests run under wine.
windows_packages=(mingw-w64 g++-mingw-w64-x86-64-posix binutils-mingw-w64-x86-64)
windows_test_packages=(wine wine64 googletest)

# What building and testing the arm64 Linux build needs: the cross compiler, and qemu to run it.
arm64_packages=(g++-aarch64-linux-gnu qemu-user-static googletest)

# What building and running every test needs besides.
test_packages=(libgtest-dev libgmock-dev libsixel-dev libbenchmark-dev xvfb xdotool xclip openbox
               wmctrl x11-utils
               imagemagick python3 emscripten brotli terser chromium desktop-file-utils appstream
               clang-14 libclang-rt-14-dev clang-format shellcheck unifont debhelper dpkg-dev
               lintian git weston libdecor-0-plugin-1-cairo
               xterm kitty mlterm foot tmux openssh-server openssh-client procps fonts-noto-cjk fonts-thai-tlwg
               x11-xkb-utils xkb-data)
