#!/usr/bin/env bash
# CPU use of the desktop program idling at the menu, beside a plain loop that
# waits 20 ms per tick in a window of the same size, both running at the same
# time under Xvfb with a window manager. Three runs; each measures both over
# the same 30 s. Usage:
#   scripts/idle_cpu.sh [PROGRAM]      (default build-test/quobble)
# Prints one line per run and program: CPU time over wall time, in % of a core.
set -euo pipefail
cd "$(dirname "$0")/.."
program=$(realpath "${1:-${QUOBBLE:-build-test/quobble}}")
runs=${IDLE_RUNS:-3}
seconds=${IDLE_SECONDS:-30}

# The plain loop: an SDL window showing one still picture, events read and
# one 20 ms wait per pass. Built here from the source below, since it is a
# yardstick for the measurement, not part of the game.
plain_loop() {
  local dir=$1
  cat >"$dir/plain_loop.c" <<'C'
#include <SDL.h>
int main(int argc, char** argv) {
    (void)argc; (void)argv;
    if (SDL_Init(SDL_INIT_VIDEO) != 0) return 1;
    SDL_Window* window = SDL_CreateWindow("Plain loop", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, 960, 600,
                                          SDL_WINDOW_RESIZABLE);
    SDL_Renderer* renderer = SDL_CreateRenderer(window, -1, 0);
    SDL_Texture* texture = SDL_CreateTexture(renderer, SDL_PIXELFORMAT_RGB888, SDL_TEXTUREACCESS_STREAMING, 320, 200);
    static Uint32 pixels[320 * 200];
    for (int i = 0; i < 320 * 200; ++i) pixels[i] = 0x336699;
    SDL_UpdateTexture(texture, NULL, pixels, 320 * 4);
    for (;;) {
        SDL_Event event;
        while (SDL_PollEvent(&event)) {
            if (event.type == SDL_QUIT) return 0;
            if (event.type == SDL_WINDOWEVENT) {
                SDL_RenderClear(renderer);
                SDL_RenderCopy(renderer, texture, NULL, NULL);
                SDL_RenderPresent(renderer);
            }
        }
        SDL_Delay(20);
    }
}
C
  cc -O2 -o "$dir/plain_loop" "$dir/plain_loop.c" $(sdl2-config --cflags --libs)
}

# CPU time (user + system) of a process, in clock ticks.
cpu_ticks() { awk '{print $14 + $15}' "/proc/$1/stat"; }

session() {
  local dir; dir=$(mktemp -d)
  plain_loop "$dir"
  openbox >/dev/null 2>&1 &
  local wm=$!
  sleep 1
  local hz; hz=$(getconf CLK_TCK)
  for run in $(seq 1 "$runs"); do
    "$program" >/dev/null 2>"$dir/stderr.txt" &
    local game=$!
    sleep 3
    # Past the intro to the menu.
    xdotool key space; sleep 1; xdotool key space; sleep 12
    "$dir/plain_loop" &
    local plain=$!
    sleep 3
    local game_before plain_before start end
    game_before=$(cpu_ticks "$game"); plain_before=$(cpu_ticks "$plain"); start=$(date +%s.%N)
    sleep "$seconds"
    local game_after plain_after
    game_after=$(cpu_ticks "$game"); plain_after=$(cpu_ticks "$plain"); end=$(date +%s.%N)
    awk -v run="$run" -v g=$((game_after - game_before)) -v p=$((plain_after - plain_before)) -v hz="$hz" \
        -v wall="$(echo "$end - $start" | bc)" 'BEGIN {
          printf "run %d  quobble at the menu: %.2f %% of a core   plain 20 ms loop: %.2f %% of a core   (%.1f s)\n",
                 run, 100 * g / hz / wall, 100 * p / hz / wall, wall }'
    kill "$plain" "$game" 2>/dev/null || true
    wait "$plain" "$game" 2>/dev/null || true
  done
  kill "$wm" 2>/dev/null || true
  rm -rf "$dir"
}

if [ "${QUOBBLE_INSIDE_XVFB:-}" = 1 ]; then
  session
else
  QUOBBLE_INSIDE_XVFB=1 IDLE_RUNS="$runs" IDLE_SECONDS="$seconds" \
    xvfb-run -a -s "-screen 0 1280x1024x24" "$0" "$program"
fi
