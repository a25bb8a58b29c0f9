#!/usr/bin/env bash
# The whole test suite: a warnings-as-errors build and its tests, the same
# tests again under AddressSanitizer and UndefinedBehaviorSanitizer, the
# Windows cross build with its tests and its headless runner under Wine, and a
# short bounded run of every libFuzzer target.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/deps.sh
jobs=$(nproc)

echo "== build and test (warnings as errors)"
cache="$PWD/build-asset-cache"  # shared by every build: the data is made once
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

echo "== Windows cross build: its tests and its headless runner under Wine"
cmake -S . -B build-win -G Ninja --toolchain cmake/mingw-w64-x86_64.cmake -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DQUOBBLE_WERROR=ON -DQUOBBLE_BENCH=OFF -DQUOBBLE_ASSET_CACHE="$cache" >/dev/null
cmake --build build-win
export WINEPREFIX="$PWD/build-win/wineprefix" WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="
wine=/usr/lib/wine/wine64
# The cross-built suites (a representative subset, see tests/CMakeLists.txt) run one Wine each.
xvfb-run -a ctest --test-dir build-win --output-on-failure
# The same game on both systems: the Windows runner's traces equal the Linux runner's, byte for byte.
for scenario in intro menu chase; do
  ticks=$(sed -n 's/^# Run with: .*--ticks \([0-9]*\).*/\1/p' "tools/headless/scenarios/$scenario.txt")
  arguments=(--data "$PWD/build-test/data/" --seed 7 --ticks "$ticks" --trace
             --input "tools/headless/scenarios/$scenario.txt")
  build-test/quobble-headless "${arguments[@]}" > "build-win/trace-$scenario-linux.txt"
  arguments[1]="Z:$PWD/build-test/data/"
  xvfb-run -a "$wine" build-win/quobble-headless.exe "${arguments[@]}" > "build-win/trace-$scenario-windows.txt"
  if ! cmp "build-win/trace-$scenario-linux.txt" "build-win/trace-$scenario-windows.txt"; then
    diff "build-win/trace-$scenario-linux.txt" "build-win/trace-$scenario-windows.txt" | head -n 20
    echo "!! the $scenario traces differ between Linux and Windows"
    exit 1
  fi
  echo "-- $scenario: $(wc -l < "build-win/trace-$scenario-linux.txt") trace lines, identical"
done

echo "== web build: the wasm runner's traces against the native runner's, the page in headless Chromium"
scripts/test_web.sh build-test

echo "== Linux package: lintian, its files, the installed program started"
scripts/check_package.sh build-test

echo "== fuzz targets (short bounded runs)"
cmake -S . -B build-fuzz -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_C_COMPILER=clang \
  -DCMAKE_CXX_COMPILER=clang++ -DQUOBBLE_FUZZ=ON -DQUOBBLE_TESTS=OFF -DQUOBBLE_BENCH=OFF \
  -DQUOBBLE_DATA=OFF >/dev/null
cmake --build build-fuzz
findings="$PWD/build-fuzz/findings"  # inputs that made a target fail are kept here
mkdir -p "$findings"
for target in build-fuzz/fuzz/fuzz_*; do
  [ -x "$target" ] || continue
  name=$(basename "$target")
  corpus="fuzz/corpus/${name#fuzz_}"
  past="fuzz/findings/${name#fuzz_}"
  work=$(mktemp -d)
  log=$(mktemp)
  # The seed corpus and every past finding start the run, so an old fault
  # that comes back fails at once; the rest of the time explores.
  if [ -d "$corpus" ]; then cp -r "$corpus"/. "$work"/; fi
  if [ -d "$past" ]; then find "$past" -type f ! -name '*.md' -exec cp {} "$work"/ \;; fi
  echo "-- $name"
  if ! "$target" -max_total_time=60 -rss_limit_mb=2048 -print_final_stats=1 \
      -artifact_prefix="$findings/$name-" "$work" >"$log" 2>&1; then
    # The sanitizer's report and the failing input's path come before the
    # statistics; show the whole report and keep the input.
    grep -v '^#[0-9]' "$log" | tail -n 80
    echo "!! $name failed; the input is kept in $findings"
    rm -rf "$work" "$log"
    exit 1
  fi
  tail -n 3 "$log"
  rm -rf "$work" "$log"
done
echo "== all tests passed"
