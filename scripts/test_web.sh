#!/usr/bin/env bash
# The web build's tests: the headless runner built as wasm, run under node,
# gives byte for byte the native runner's traces on the three scenarios and
# on one random session in each other game (with the last frame and the whole
# mixed sound too); then the page in headless Chromium (scripts/web/browser_test.mjs).
#
#   scripts/test_web.sh [NATIVE_BUILD]   a native build tree holding quobble-headless
#                                        (default build-test; built there if missing)
set -euo pipefail
cd "$(dirname "$0")/.."
native_build="${1:-build-test}"

scripts/web.sh
if [ ! -x "$native_build/quobble-headless" ]; then
  cmake -S . -B "$native_build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DQUOBBLE_WERROR=ON \
    -DQUOBBLE_ASSET_CACHE="${QUOBBLE_ASSET_CACHE:-$PWD/build-asset-cache}" >/dev/null
  cmake --build "$native_build" --target quobble-headless
fi
native="$native_build/quobble-headless"
wasm=build-web/quobble-headless.js
data="$PWD/build-web/data/"
out=build-web/compare
rm -rf "$out"
mkdir -p "$out"

# Runs both runners on one input script and requires the same bytes from
# each: the trace, and any extra outputs named after "--".
compare() {
  local name=$1 input=$2 ticks=$3
  shift 3
  local extras=("$@")
  for side in native wasm; do
    local runner=$native
    [ "$side" = wasm ] && runner=$wasm
    local arguments=(--data "$data" --seed 7 --ticks "$ticks" --trace --input "$input")
    for extra in "${extras[@]}"; do
      case "$extra" in
        shot) arguments+=(--shot "$ticks:$out/$name-$side.png") ;;
        wav) arguments+=(--wav "$out/$name-$side.wav") ;;
      esac
    done
    "$runner" "${arguments[@]}" > "$out/$name-$side.txt"
  done
  for file in "$out/$name-native".*; do
    if ! cmp "$file" "${file/-native./-wasm.}"; then
      diff "$out/$name-native.txt" "$out/$name-wasm.txt" | head -n 20 || true
      echo "!! $name: the wasm runner differs from the native runner ($(basename "$file"))"
      exit 1
    fi
  done
  echo "-- $name: $(wc -l < "$out/$name-native.txt") trace lines${extras[*]:+, ${extras[*]}}, identical"
}

echo "-- the wasm runner against the native runner"
for scenario in intro menu chase; do
  input="tools/headless/scenarios/$scenario.txt"
  ticks=$(sed -n 's/^# Run with: .*--ticks \([0-9]*\).*/\1/p' "$input")
  compare "$scenario" "$input" "$ticks" shot
done
for game in bangman gotroll choochoo; do
  python3 tools/headless/random_session.py "$game" --seed 7 --ticks 9000 > "$out/session-$game.input"
  compare "random-$game" "$out/session-$game.input" 9000 shot wav
done

echo "-- the page in headless Chromium"
node scripts/web/browser_test.mjs build-web/site build-web/shots "$native" build-web/data
