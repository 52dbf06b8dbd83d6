#!/usr/bin/env bash
# Installs the Debian packages the build and the tests need (only those
# missing), then configures and builds into ./build (not with SETUP_BUILD=0).
# Idempotent and quick when everything is already there.
set -euo pipefail
cd "$(dirname "$0")/.."

packages=(
  cmake ninja-build g++ pkg-config
  qt6-base-dev libxcb1-dev libpng-dev libjpeg-dev zlib1g-dev libhdf4-dev libkissfft-dev
  libgtest-dev libtiff-dev libtiff-tools gdal-bin libbenchmark-dev liblzma-dev
  clang libclang-rt-14-dev xvfb xauth openbox x11-utils xdotool wmctrl acl attr
)

missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$p")
  fi
done

if ((${#missing[@]})); then
  echo "Installing: ${missing[*]}"
  if [ "$(id -u)" -eq 0 ]; then sudo=""; else sudo="sudo"; fi
  $sudo apt-get update -qq
  DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi

[ "${SETUP_BUILD:-1}" = 0 ] && exit 0
build_type=${BUILD_TYPE:-RelWithDebInfo}
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE="$build_type" -Wno-dev > /dev/null
jobs=$(nproc)
ninja -C build -j"$jobs" "$@"
