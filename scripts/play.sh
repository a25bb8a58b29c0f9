#!/usr/bin/env bash
# Builds what playing needs, the program and its data folder, and starts the
# game. The compiler's output goes to build/play.log; only a line of progress
# shows, and the log's end when the build fails. (scripts/test.sh builds and
# tests everything.)
# The data folder's made files are kept in build-asset-cache/, shared with the
# test builds; QUOBBLE_ASSET_CACHE=DIR shares them between clones too.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/deps.sh
mkdir -p build
log="$PWD/build/play.log"
cache=${QUOBBLE_ASSET_CACHE:-$PWD/build-asset-cache}

# One line of "[done/all] step" rewritten in place on a terminal, nothing otherwise.
progress() {
  local line width=$(( $(tput cols 2>/dev/null || echo 80) - 1 ))
  while IFS= read -r line; do
    printf '%s\n' "$line" >> "$log"
    if [ -t 1 ] && [[ $line == \[*/*\]* ]]; then printf '\r\033[K%s' "${line:0:width}"; fi
  done
  if [ -t 1 ]; then printf '\r\033[K'; fi
}

echo "Building Quobble (the first time takes a few minutes; the log is build/play.log)"
: > "$log"
if ! { cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=Release -DQUOBBLE_ASSET_CACHE="$cache" &&
       cmake --build build --target quobble quobble_data; } 2>&1 | progress; then
  tail -n 40 "$log"
  echo "The build failed; the whole log is $log"
  exit 1
fi
exec build/quobble "$@"
