#!/usr/bin/env bash
# The whole test suite, in stages, each timed (the table at the end):
#   build          the Release build, warnings as errors: program, runner, data check,
#                  data folder, benchmarks and every test program
#   tests          every suite of that build (ctest, all cores)
#   sanitizers     the suites again under AddressSanitizer and
#                  UndefinedBehaviorSanitizer (the test programs alone; what
#                  only tests the generated files or the generator runs once,
#                  above)
#   windows        the Windows cross build, a subset of the suites and the
#                  headless runner under Wine, traces equal to Linux's
#   web            the web build: its runner under node against the native
#                  one, the page in headless Chromium
#   package        the Debian package checked and its installed program started
#   fuzz           every libFuzzer target for a short bounded run (the long
#                  run is scripts/fuzz_long.sh, outside this command)
# Every build tree shares one data cache, so the data is made once.
set -euo pipefail
cd "$(dirname "$0")/.."
jobs=$(nproc)
cache="$PWD/build-asset-cache"

stage_names=()
stage_seconds=()
clock() { date +%s; }
started=$(clock)

# Runs one stage (a shell function) and keeps its wall time for the table.
stage() {
  local name=$1 function=$2 begin
  begin=$(clock)
  echo "== $name ($(date +%H:%M:%S))"
  "$function"
  stage_names+=("$name")
  stage_seconds+=($(($(clock) - begin)))
  echo "-- $name: $(minutes "${stage_seconds[-1]}")"
}
minutes() { printf '%d:%02d' $(($1 / 60)) $(($1 % 60)); }
print_times() {
  echo "== stage times (wall clock)"
  local i
  for i in "${!stage_names[@]}"; do printf '  %-12s %8s\n' "${stage_names[$i]}" "$(minutes "${stage_seconds[$i]}")"; done
  printf '  %-12s %8s\n' total "$(minutes $(($(clock) - started)))"
}
# A failing stage still shows how long the earlier ones took.
trap 'status=$?; if [ "$status" -ne 0 ]; then print_times; fi' EXIT

dependencies() { scripts/deps.sh; }

build() {
  cmake -S . -B build-test -G Ninja -DCMAKE_BUILD_TYPE=Release -DQUOBBLE_WERROR=ON \
    -DQUOBBLE_ASSET_CACHE="$cache" >/dev/null
  cmake --build build-test
}

tests() { ctest --test-dir build-test --output-on-failure -j "$jobs"; }

# What tests the generated files, the generator or the source layout rather
# than the program's code ran in the release build and is left out here: the
# audio_assets and layering suites are not built, and the data suite runs
# without DataDriver (which makes the whole data folder again from nothing).
# The data check and the art checks still run, on the program's loaders.
sanitizers() {
  cmake -S . -B build-asan -G Ninja -DCMAKE_BUILD_TYPE=Debug -DQUOBBLE_WERROR=ON -DQUOBBLE_SANITIZE=ON \
    -DQUOBBLE_BENCH=OFF -DQUOBBLE_ASSET_CACHE="$cache" -DQUOBBLE_SKIPPED_TEST_AREAS="audio_assets;layering" >/dev/null
  cmake --build build-asan --target quobble_test_programs
  ASAN_OPTIONS=detect_leaks=1 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
    ctest --test-dir build-asan --output-on-failure -j "$jobs" -E '^DataDriver\.'
}

windows() {
  cmake -S . -B build-win -G Ninja --toolchain cmake/mingw-w64-x86_64.cmake -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DQUOBBLE_WERROR=ON -DQUOBBLE_BENCH=OFF -DQUOBBLE_ASSET_CACHE="$cache" >/dev/null
  cmake --build build-win
  export WINEPREFIX="$PWD/build-win/wineprefix" WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="
  local wine=/usr/lib/wine/wine64
  # The prefix is made once before the suites start side by side.
  xvfb-run -a "$wine" wineboot --init >/dev/null 2>&1 || true
  # The cross-built suites (a representative subset, see tests/CMakeLists.txt)
  # run one Wine each, as many at once as there are cores.
  xvfb-run -a ctest --test-dir build-win --output-on-failure -j "$jobs"
  # The same game on both systems: the Windows runner's traces equal the Linux runner's, byte for byte.
  local scenario ticks arguments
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
}

# The wasm runner's traces against the native runner's, the page in headless Chromium.
web() { scripts/test_web.sh build-test; }

# The Debian package: lintian, its files, the installed program started.
package() { scripts/check_package.sh build-test; }

# One target's bounded run from its seed corpus and every past finding, so an
# old fault that comes back fails at once; the rest of the time explores.
fuzz_one() {
  local target=$1 findings=$2 name corpus past work log
  name=$(basename "$target")
  corpus="fuzz/corpus/${name#fuzz_}"
  past="fuzz/findings/${name#fuzz_}"
  work=$(mktemp -d)
  log="build-fuzz/$name.log"
  if [ -d "$corpus" ]; then cp -r "$corpus"/. "$work"/; fi
  if [ -d "$past" ]; then find "$past" -type f ! -name '*.md' -exec cp {} "$work"/ \;; fi
  if ! "$target" -max_total_time="$FUZZ_SECONDS" -rss_limit_mb=2048 -print_final_stats=1 \
      -artifact_prefix="$findings/$name-" "$work" >"$log" 2>&1; then
    # The sanitizer's report and the failing input's path come before the
    # statistics; show the whole report and keep the input.
    grep -v '^#[0-9]' "$log" | tail -n 80
    echo "!! $name failed; the input is kept in $findings"
    rm -rf "$work"
    return 1
  fi
  echo "-- $name: $(grep -E '^stat::number_of_executed_units' "$log" | tr -s ' ' | cut -d' ' -f2) runs, $(grep -E '^#[0-9]+[[:space:]]+DONE' "$log" | grep -o 'cov: [0-9]* ft: [0-9]*')"
  rm -rf "$work"
}

# The targets run side by side, one per core.
fuzz() {
  cmake -S . -B build-fuzz -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_C_COMPILER=clang \
    -DCMAKE_CXX_COMPILER=clang++ -DQUOBBLE_FUZZ=ON -DQUOBBLE_TESTS=OFF -DQUOBBLE_BENCH=OFF \
    -DQUOBBLE_DATA=OFF >/dev/null
  cmake --build build-fuzz --target quobble_fuzz_targets
  local findings="$PWD/build-fuzz/findings"  # inputs that made a target fail are kept here
  mkdir -p "$findings"
  export FUZZ_SECONDS=${FUZZ_SECONDS:-30}
  export -f fuzz_one
  find build-fuzz/fuzz -maxdepth 1 -name 'fuzz_*' -type f -perm -u+x -print0 | sort -z |
    xargs -0 -P "$jobs" -I{} bash -c 'fuzz_one "$1" "$2"' _ {} "$findings"
}

stage deps dependencies
stage build build
stage tests tests
stage sanitizers sanitizers
stage windows windows
stage web web
stage package package
stage fuzz fuzz
print_times
echo "== all tests passed"
