# Shared by the scripts: installing what is missing and configuring the build.
# shellcheck shell=bash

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
  "${sudo[@]}" apt-get update -qq
  DEBIAN_FRONTEND=noninteractive "${sudo[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}"
}

# What building the game needs.
build_packages=(build-essential cmake ninja-build pkg-config libsdl2-dev libpng-dev zlib1g-dev libsixel-dev)

# What building and running every test needs besides.
test_packages=(libgtest-dev libgmock-dev libbenchmark-dev xvfb xdotool openbox wmctrl x11-utils
               imagemagick python3 emscripten chromium desktop-file-utils appstream
               clang-14 libclang-rt-14-dev clang-format shellcheck unifont debhelper dpkg-dev
               lintian git weston libdecor-0-plugin-1-cairo
               xterm kitty tmux openssh-server openssh-client procps)
