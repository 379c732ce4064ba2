#!/usr/bin/env bash
# Installs what the build needs on Debian 12 (as root, or with sudo) and
# configures and builds the project in ./build (or $BUILD_DIR). Shared by run.sh
# and test.sh. The Windows cross compiler, Wine and GoogleTest's sources are
# for the Windows build that test.sh makes and runs under Wine.
set -euo pipefail
cd "$(dirname "$0")/.."

packages=(g++ cmake ninja-build pkg-config git libgtest-dev libgmock-dev libbenchmark-dev
          qt6-base-dev qt6-serialport-dev libgl1-mesa-dev clang libclang-rt-14-dev
          xvfb xauth socat openbox xdotool x11-utils imagemagick
          dpkg-dev file desktop-file-utils appstream libxml2-utils groff-base
          g++-mingw-w64-x86-64-posix wine64 googletest)
missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ]; then
  echo "Installing: ${missing[*]}"
  SUDO=""
  [ "$(id -u)" -eq 0 ] || SUDO="sudo"
  $SUDO apt-get update -qq
  DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi

BUILD_DIR=${BUILD_DIR:-build}
cmake -S . -B "$BUILD_DIR" -G Ninja -DCMAKE_BUILD_TYPE="${BUILD_TYPE:-Release}" "$@" >/dev/null
cmake --build "$BUILD_DIR" -j "$(nproc)"
