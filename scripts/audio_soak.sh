#!/usr/bin/env bash
# A long soak of the real audio path: the desktop program idles at the intro,
# where the music loops, with SDL's disk audio driver writing every buffer the
# device thread mixes to a file at the pace of a real device, under Xvfb. The
# written stream is then searched for gaps: runs of digital silence after the
# music has started that are longer than any the music itself holds (as the
# headless runner mixes it). Not part of the test command. Usage:
#   scripts/audio_soak.sh [PROGRAM] [MINUTES]   (default build/quobble, 25)
# Settings: SOAK_HOGS (0): busy loops run beside the program, to starve it;
# SOAK_KEEP: a folder to keep the capture in.
# Prints the minutes captured, the longest silence the music holds by itself,
# and every gap with its time. Exit code 1 when a gap was found.
set -euo pipefail
cd "$(dirname "$0")/.."
program=$(realpath "${1:-build/quobble}")
minutes=${2:-25}
hogs=${SOAK_HOGS:-0}
headless=$(dirname "$program")/quobble-headless
[ -x "$headless" ] || headless=build/quobble-headless

dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT

# The analyser: reads 16-bit stereo frames, finds the first frame of the
# music (given in frames), then every run of frames that are zero on both
# sides at or after it. Prints the longest run, and each run over the limit.
cat >"$dir/gaps.c" <<'C'
#include <stdio.h>
#include <stdlib.h>
int main(int argc, char** argv) {
    if (argc < 4) return 2;
    FILE* in = fopen(argv[1], "rb");
    if (!in) return 2;
    long skip = atol(argv[2]);        /* bytes of header to skip */
    long from = atol(argv[3]);        /* the frame where the music starts */
    long limit = argc > 4 ? atol(argv[4]) : -1;  /* frames; -1: only report the longest */
    fseek(in, skip, SEEK_SET);
    short frame[2 * 4096];
    long at = 0, run = 0, run_start = 0, longest = 0, gaps = 0, gap_frames = 0;
    size_t got;
    while ((got = fread(frame, 4, 4096, in)) > 0) {
        for (size_t i = 0; i < got; ++i, ++at) {
            if (at < from) continue;
            if (frame[2 * i] == 0 && frame[2 * i + 1] == 0) {
                if (run == 0) run_start = at;
                ++run;
                continue;
            }
            if (run > longest) longest = run;
            if (limit >= 0 && run > limit) {
                printf("gap at %.3f s: %.3f s of silence\n", run_start / 44100.0, run / 44100.0);
                ++gaps;
                gap_frames += run;
            }
            run = 0;
        }
    }
    if (run > 0 && limit >= 0 && run > limit) {
        printf("gap at %.3f s: %.3f s of silence, to the end\n", run_start / 44100.0, run / 44100.0);
        ++gaps;
        gap_frames += run;
    }
    if (run > longest) longest = run;
    printf("frames %ld minutes %.2f longest_silence %.3f gaps %ld gap_seconds %.3f\n", at, at / 44100.0 / 60.0,
           longest / 44100.0, gaps, gap_frames / 44100.0);
    return gaps > 0;
}
C
cc -O2 -o "$dir/gaps" "$dir/gaps.c"

# Where the music starts, and the longest silence it holds by itself: three
# minutes of it from the headless runner.
music_tick=$("$headless" --data "$(dirname "$program")/data" --seed 1 --ticks 3000 --trace | awk '/music start/ {print $1; exit}')
[ -n "$music_tick" ] || { echo "the intro starts no music" >&2; exit 2; }
"$headless" --data "$(dirname "$program")/data" --seed 1 --ticks $((music_tick + 9000)) --wav "$dir/reference.wav" >/dev/null
reference=$("$dir/gaps" "$dir/reference.wav" 44 $((music_tick * 882)) || true)
longest=$(echo "$reference" | awk '{for (i = 1; i < NF; ++i) if ($i == "longest_silence") print $(i + 1)}')
# A gap is a silence longer than the music's own longest by 50 ms.
limit=$(awk -v s="$longest" 'BEGIN {printf "%d", (s + 0.05) * 44100}')
echo "music starts at tick $music_tick; its longest silence in the runner: $longest s; gaps are silences over $limit frames"

hog_pids=()
for _ in $(seq 1 "$hogs"); do
  (while :; do :; done) &
  hog_pids+=($!)
done
export SDL_AUDIODRIVER=disk SDL_DISKAUDIOFILE="$dir/capture.raw"
start=$(date +%s)
timeout --signal=TERM $((minutes * 60))s xvfb-run -a -n $((200 + RANDOM % 700)) -s "-screen 0 1280x1024x24" "$program" >/dev/null 2>&1 || true
end=$(date +%s)
for pid in "${hog_pids[@]}"; do kill "$pid"; done
echo "wall time $((end - start)) s, load average now: $(cut -d' ' -f1-3 /proc/loadavg)"
[ -n "${SOAK_KEEP:-}" ] && cp "$dir/capture.raw" "$SOAK_KEEP/"
# The device starts with the first tick; the capture's frames line up with ticks from there.
"$dir/gaps" "$dir/capture.raw" 0 $(((music_tick + 50) * 882)) "$limit"
