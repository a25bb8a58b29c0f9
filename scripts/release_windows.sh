#!/usr/bin/env bash
# Makes the Windows release: the folder Quobble/ (Quobble.exe, data/, a short
# README.txt for parents and LICENSE.txt) and Quobble.zip of it, in OUT_DIR.
# scripts/package.sh makes it together with the Debian package.
# Usage: scripts/release_windows.sh [OUT_DIR]   (default build-release)
# Cross-builds Quobble.exe with MinGW-w64 and takes the data folder from a
# Linux build (the data generator runs on Linux).
set -euo pipefail
cd "$(dirname "$0")/.."
out=$(realpath -m "${1:-build-release}")
cache=${QUOBBLE_ASSET_CACHE:-$PWD/build-asset-cache}

cmake -S . -B build-win-release -G Ninja --toolchain cmake/mingw-w64-x86_64.cmake -DCMAKE_BUILD_TYPE=Release \
  -DQUOBBLE_DATA=OFF -DQUOBBLE_BENCH=OFF -DQUOBBLE_TESTS=OFF >/dev/null
cmake --build build-win-release --target quobble_win32
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=Release -DQUOBBLE_ASSET_CACHE="$cache" >/dev/null
cmake --build build --target quobble_data

folder="$out/Quobble"
rm -rf "$folder" "$out/Quobble.zip"
mkdir -p "$folder"
cp build-win-release/Quobble.exe "$folder/"
x86_64-w64-mingw32-strip "$folder/Quobble.exe"
cp -r build/data "$folder/data"
# Windows text: CR LF line ends, so Notepad shows the lines.
sed 's/$/\r/' packaging/windows/README.txt > "$folder/README.txt"
sed 's/$/\r/' LICENSE > "$folder/LICENSE.txt"
(cd "$out" && zip -q -r -X Quobble.zip Quobble)
echo "$out/Quobble.zip: $(du -h "$out/Quobble.zip" | cut -f1)"
