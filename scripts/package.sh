#!/usr/bin/env bash
# Makes both packages in OUT_DIR (default build-release): the Debian package
# quobble_<version>_amd64.deb and the Windows zip Quobble.zip (with the folder
# Quobble/ it holds). Builds whatever they need first: the Linux program, its
# data folder, icons and documents in build/ (Release), and Quobble.exe,
# cross-built with MinGW-w64 in build-win-release/ (scripts/release_windows.sh).
# Usage: scripts/package.sh [OUT_DIR]
set -euo pipefail
cd "$(dirname "$0")/.."
out=$(realpath -m "${1:-build-release}")
cache=${QUOBBLE_ASSET_CACHE:-$PWD/build-asset-cache}
scripts/deps.sh
mkdir -p "$out"

echo "== the Debian package"
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=Release -DQUOBBLE_ASSET_CACHE="$cache" >/dev/null
# cpack builds nothing itself: everything the install rules take is built here.
cmake --build build --target quobble_install_files
rm -rf build/cpack
cpack --config build/CPackConfig.cmake -B build/cpack >/dev/null
deb=$(find build/cpack -maxdepth 1 -name 'quobble_*.deb')
cp "$deb" "$out/"
echo "$out/$(basename "$deb"): $(du -h "$deb" | cut -f1)"

echo "== the Windows zip"
scripts/release_windows.sh "$out"
