#!/usr/bin/env bash
# The whole test suite: a warnings-as-errors build and its tests, the same
# tests again under AddressSanitizer and UndefinedBehaviorSanitizer, and a short
# bounded run of every libFuzzer target.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/deps.sh
jobs=$(nproc)

echo "== build and test (warnings as errors)"
cache="$PWD/build-asset-cache"  # shared by both builds: the data is made once
cmake -S . -B build-test -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DQUOBBLE_WERROR=ON \
  -DQUOBBLE_ASSET_CACHE="$cache" >/dev/null
cmake --build build-test
ctest --test-dir build-test --output-on-failure -j "$jobs"

echo "== build and test (AddressSanitizer + UndefinedBehaviorSanitizer)"
cmake -S . -B build-asan -G Ninja -DCMAKE_BUILD_TYPE=Debug -DQUOBBLE_WERROR=ON -DQUOBBLE_SANITIZE=ON \
  -DQUOBBLE_BENCH=OFF -DQUOBBLE_ASSET_CACHE="$cache" >/dev/null
cmake --build build-asan
ASAN_OPTIONS=detect_leaks=1 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
  ctest --test-dir build-asan --output-on-failure -j "$jobs"

echo "== fuzz targets (short bounded runs)"
cmake -S . -B build-fuzz -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_C_COMPILER=clang \
  -DCMAKE_CXX_COMPILER=clang++ -DQUOBBLE_FUZZ=ON -DQUOBBLE_TESTS=OFF -DQUOBBLE_BENCH=OFF \
  -DQUOBBLE_DATA=OFF >/dev/null
cmake --build build-fuzz
for target in build-fuzz/fuzz/fuzz_*; do
  [ -x "$target" ] || continue
  name=$(basename "$target")
  corpus="fuzz/corpus/${name#fuzz_}"
  work=$(mktemp -d)
  if [ -d "$corpus" ]; then cp -r "$corpus"/. "$work"/; fi
  echo "-- $name"
  "$target" -max_total_time=20 -rss_limit_mb=2048 -print_final_stats=1 "$work" 2>&1 | tail -n 3
  rm -rf "$work"
done
echo "== all tests passed"
