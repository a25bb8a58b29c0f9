#!/usr/bin/env bash
# The long fuzz check, kept out of the test command: every libFuzzer target
# runs for the given time (default 30 minutes each, all targets at once under
# `nice`) from its seed corpus and every past finding. Whatever fails a target
# is kept in fuzz/findings/<target>/ with a line in fuzz/findings/README.md, to
# be fixed and then replayed by every build (tests/fuzz_replay). The inputs a
# run found interesting stay in build-fuzz/long/<target>/ for the next run.
#
#   scripts/fuzz_long.sh [SECONDS_PER_TARGET] [TARGET...]
#
# Environment: FUZZ_NICE (default 10), FUZZ_JOBS (targets run at once, default
# all), FUZZ_RSS_MB (default 2048).
set -euo pipefail
cd "$(dirname "$0")/.."
seconds=${1:-1800}
shift || true
nice_level=${FUZZ_NICE:-10}
rss_mb=${FUZZ_RSS_MB:-2048}

echo "== building the fuzz targets (clang, AddressSanitizer + UndefinedBehaviorSanitizer)"
cmake -S . -B build-fuzz -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_C_COMPILER=clang \
  -DCMAKE_CXX_COMPILER=clang++ -DQUOBBLE_FUZZ=ON -DQUOBBLE_TESTS=OFF -DQUOBBLE_BENCH=OFF \
  -DQUOBBLE_DATA=OFF >/dev/null
cmake --build build-fuzz

if [ "$#" -gt 0 ]; then
  names=("$@")
else
  names=()
  for source in fuzz/*.cpp; do names+=("$(basename "$source" .cpp)"); done
fi
jobs=${FUZZ_JOBS:-${#names[@]}}

# One target: its corpus grows in build-fuzz/long/<name>; a failing input goes
# to build-fuzz/long/<name>-artifacts first and then into fuzz/findings.
run_target() {
  local name=$1
  local work="build-fuzz/long/$name" artifacts="build-fuzz/long/$name-artifacts"
  local log="build-fuzz/long/$name.log"
  mkdir -p "$work" "$artifacts"
  local seeds=("fuzz/corpus/$name")
  [ -d "fuzz/findings/$name" ] && seeds+=("fuzz/findings/$name")
  # -fork keeps going after a failure, so one fault does not end the run;
  # each distinct crash, leak or timeout is written under its own name.
  # A copy of the target runs, since each fork starts the program again and a
  # rebuild of build-fuzz meanwhile would swap it under the run.
  mkdir -p build-fuzz/long/bin
  cp "build-fuzz/fuzz/fuzz_$name" "build-fuzz/long/bin/fuzz_$name"
  nice -n "$nice_level" "build-fuzz/long/bin/fuzz_$name" -fork=1 -ignore_crashes=1 -ignore_timeouts=1 \
    -ignore_ooms=1 -max_total_time="$seconds" -rss_limit_mb="$rss_mb" -timeout=25 \
    -print_final_stats=1 -artifact_prefix="$artifacts/" "$work" "${seeds[@]}" >"$log" 2>&1 || true
}

mkdir -p build-fuzz/long
echo "== fuzzing ${names[*]} for $seconds s each, $jobs at a time, nice $nice_level ($(date +%H:%M))"
running=0
for name in "${names[@]}"; do
  [ -x "build-fuzz/fuzz/fuzz_$name" ] || { echo "!! no target fuzz_$name"; exit 1; }
  run_target "$name" &
  running=$((running + 1))
  if [ "$running" -ge "$jobs" ]; then wait -n; running=$((running - 1)); fi
done
wait
echo "== finished ($(date +%H:%M))"

# The figures of each run (runs, coverage edges, features, corpus) and what it found.
found=0
for name in "${names[@]}"; do
  log="build-fuzz/long/$name.log"
  # The fork mode's status lines: "#RUNS: cov: N ft: N corp: N exec/s: N oom/timeout/crash: a/b/c".
  last=$(grep -E '^#[0-9]+: cov: ' "$log" | tail -n 1 || true)
  corpus=$(find "build-fuzz/long/$name" -type f | wc -l)
  echo "-- $name: ${last:-no status line} | corpus kept: $corpus files"
  for input in "build-fuzz/long/$name-artifacts"/*; do
    [ -f "$input" ] || continue
    kind=$(basename "$input" | cut -d- -f1)  # crash, leak, timeout, oom, slow-unit
    digest=$(sha1sum "$input" | cut -c1-12)
    mkdir -p "fuzz/findings/$name"
    kept="fuzz/findings/$name/$kind-$digest"
    if [ ! -e "$kept" ]; then
      cp "$input" "$kept"
      echo "- \`$name/$kind-$digest\`: found by scripts/fuzz_long.sh on $(date +%Y-%m-%d) ($kind); not yet fixed" \
        >> fuzz/findings/README.md
    fi
    echo "!! $name: $kind kept as $kept"
    found=$((found + 1))
  done
done
if [ "$found" -gt 0 ]; then
  echo "!! $found finding(s) kept under fuzz/findings; fix them, then rename each after what it found"
  exit 1
fi
echo "== no findings"
