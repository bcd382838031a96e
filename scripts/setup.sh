#!/usr/bin/env bash
# Installs the Debian packages Velmora needs (when missing) and builds it.
# Usage: [VELMORA_BUILD_DIR=folder] [VELMORA_BUILD_TARGETS="target..."] scripts/setup.sh [extra cmake options...]
# (default: everything, tests included, in build/)
set -euo pipefail
cd "$(dirname "$0")/.."

packages=(
  cmake ninja-build g++ pkg-config
  qt6-base-dev libgl-dev qt6-multimedia-dev
  gstreamer1.0-plugins-base gstreamer1.0-plugins-good
  libmount-dev libblkid-dev zlib1g-dev
  libgtest-dev libgmock-dev xvfb xauth x11-utils python3-xlib
  python3-mutagen lame libtag1-dev
  libgstreamer1.0-dev gstreamer1.0-libav gstreamer1.0-tools
  clang libclang-rt-14-dev dosfstools fusefat
)

missing=()
for package in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q 'install ok installed'; then
    missing+=("$package")
  fi
done
if [ ${#missing[@]} -gt 0 ]; then
  echo "Installing: ${missing[*]}"
  SUDO=""
  [ "$(id -u)" -ne 0 ] && SUDO="sudo"
  $SUDO apt-get update -q
  DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y -q --no-install-recommends "${missing[@]}"
fi

build_dir="${VELMORA_BUILD_DIR:-build}"
read -r -a targets <<< "${VELMORA_BUILD_TARGETS:-all}"
cmake -S . -B "$build_dir" -G Ninja "$@"
cmake --build "$build_dir" -j"$(nproc)" --target "${targets[@]}"
