#!/usr/bin/env bash
# Builds what playing needs, the program and its data folder, and starts the
# game. The compiler's output goes to build/play.log and the data generator's
# to build/data.log; only a line of progress shows, and a log's end when
# something fails. (scripts/test.sh builds and tests everything.)
# The data folder's made files are kept in build-asset-cache/, shared with the
# test builds; QUOBBLE_ASSET_CACHE=DIR shares them between clones too.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/deps.sh
mkdir -p build
log="$PWD/build/play.log"
data_log="$PWD/build/data.log"
cache=${QUOBBLE_ASSET_CACHE:-$PWD/build-asset-cache}
data_pid=""
trap 'if [ -n "$data_pid" ]; then kill "$data_pid" 2>/dev/null || true; fi' EXIT

# One line of "[done/all] step" rewritten in place on a terminal, nothing otherwise.
progress() {
  local line width=$(( $(tput cols 2>/dev/null || echo 80) - 1 ))
  while IFS= read -r line; do
    printf '%s\n' "$line" >> "$log"
    if [ -t 1 ] && [[ $line == \[*/*\]* ]]; then printf '\r\033[K%s' "${line:0:width}"; fi
  done
  if [ -t 1 ]; then printf '\r\033[K'; fi
}

echo "Building Quobble (the first time takes a few minutes; the logs are in build/)"
: > "$log"
if ! cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=Release -DQUOBBLE_ASSET_CACHE="$cache" 2>&1 | progress; then
  tail -n 40 "$log"
  exit 1
fi
# The data folder (the target quobble_data) is one long step on one core that
# Ninja would start only after the compiling: made beside the compiling, the
# first build takes little more than the longer of the two.
python3 assets/build_data.py --out build/data --cache "$cache" > "$data_log" 2>&1 &
data_pid=$!
if ! cmake --build build --target quobble 2>&1 | progress; then
  tail -n 40 "$log"
  echo "The build failed; the whole log is $log"
  exit 1
fi
if [ -t 1 ]; then printf 'Making the data folder...'; fi
code=0
wait "$data_pid" || code=$?
data_pid=""
if [ -t 1 ]; then printf '\r\033[K'; fi
if [ "$code" != 0 ]; then
  tail -n 40 "$data_log"
  echo "Making the data folder failed; the whole log is $data_log"
  exit 1
fi
exec build/quobble "$@"
