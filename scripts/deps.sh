#!/usr/bin/env bash
# Installs the Debian packages the build, the data generator and the tests need,
# and any named as arguments, but only those that are missing.
#   scripts/deps.sh [PACKAGE...]
set -euo pipefail

packages=(
  build-essential cmake ninja-build pkg-config g++ clang libclang-rt-14-dev
  libsdl2-dev libgtest-dev libgmock-dev libbenchmark-dev zlib1g-dev libpng-dev
  libdeflate-dev libspng-dev libstb-dev
  python3 librsvg2-bin sox libsox-fmt-all espeak-ng flite festival festvox-us-slt-hts
  openmpt123 libopenmpt-dev xvfb xauth xdotool imagemagick openbox wmctrl
  g++-mingw-w64-x86-64-posix libz-mingw-w64-dev googletest wine64 zip
  desktop-file-utils appstream dpkg-dev lintian
  "$@"
)

missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$p")
  fi
done

if ((${#missing[@]})); then
  echo "Installing: ${missing[*]}"
  sudo_cmd=()
  if [ "$(id -u)" -ne 0 ]; then sudo_cmd=(sudo); fi
  "${sudo_cmd[@]}" apt-get update -qq
  DEBIAN_FRONTEND=noninteractive "${sudo_cmd[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi
