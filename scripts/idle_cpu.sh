#!/usr/bin/env bash
# CPU use of the desktop program idling at the menu and inside each game,
# beside two yardsticks in windows of the same size: a plain loop that waits
# 20 ms per pass, and a floor that blocks in SDL_WaitEvent and so uses nothing
# while nothing happens. All run at the same time under Xvfb with a window
# manager. Three runs; in each, every place is measured over the same seconds
# for all three programs. Usage:
#   scripts/idle_cpu.sh [PROGRAM]      (default build-test/quobble)
# Settings: IDLE_RUNS (3), IDLE_SECONDS (30), IDLE_PLACES ("menu gotroll
# bangman choochoo chase"), SDL_AUDIODRIVER (dummy: a device thread that
# behaves like a real device's, as Xvfb has no sound card).
# Prints one line per run and place, CPU time over wall time in % of a core:
# - over the whole window, Mummy's prompts included (from /proc/PID/stat, in
#   clock ticks, with the time of threads that ended);
# - over its quiet seconds alone: those in which the game's threads stayed
#   the same and none of them was an audio device's, so nothing sounded and
#   no prompt began or ended (from each thread's schedstat, in nanoseconds).
# The game closes its audio device whenever nothing sounds, so an SDL audio
# thread is there exactly while Mummy speaks or an effect plays.
set -euo pipefail
cd "$(dirname "$0")/.."
program=$(realpath "${1:-${QUOBBLE:-build-test/quobble}}")
runs=${IDLE_RUNS:-3}
seconds=${IDLE_SECONDS:-30}
places=${IDLE_PLACES:-menu gotroll bangman choochoo chase}
export SDL_AUDIODRIVER=${SDL_AUDIODRIVER:-dummy}

# The yardsticks: an SDL window showing one still picture, built here from
# the source below, since they measure the measurement, not the game. The
# plain loop reads its events and waits 20 ms per pass; the floor blocks until
# an event comes.
yardsticks() {
  local dir=$1
  cat >"$dir/yardstick.c" <<'C'
#include <SDL.h>
#include <string.h>
int main(int argc, char** argv) {
    const int blocking = argc > 1 && strcmp(argv[1], "--block") == 0;
    if (SDL_Init(SDL_INIT_VIDEO) != 0) return 1;
    SDL_Window* window = SDL_CreateWindow(blocking ? "Blocking floor" : "Plain loop", SDL_WINDOWPOS_CENTERED,
                                          SDL_WINDOWPOS_CENTERED, 960, 600, SDL_WINDOW_RESIZABLE);
    SDL_Renderer* renderer = SDL_CreateRenderer(window, -1, 0);
    SDL_Texture* texture = SDL_CreateTexture(renderer, SDL_PIXELFORMAT_RGB888, SDL_TEXTUREACCESS_STREAMING, 320, 200);
    static Uint32 pixels[320 * 200];
    for (int i = 0; i < 320 * 200; ++i) pixels[i] = 0x336699;
    SDL_UpdateTexture(texture, NULL, pixels, 320 * 4);
    for (;;) {
        SDL_Event event;
        if (blocking && !SDL_WaitEvent(NULL)) return 1;
        while (SDL_PollEvent(&event)) {
            if (event.type == SDL_QUIT) return 0;
            if (event.type == SDL_WINDOWEVENT) {
                SDL_RenderClear(renderer);
                SDL_RenderCopy(renderer, texture, NULL, NULL);
                SDL_RenderPresent(renderer);
            }
        }
        if (!blocking) SDL_Delay(20);
    }
}
C
  cc -O2 -o "$dir/yardstick" "$dir/yardstick.c" $(sdl2-config --cflags --libs)
}

# CPU time (user + system, all threads) of a process, in clock ticks.
cpu_ticks() { awk '{print $14 + $15}' "/proc/$1/stat"; }

# The threads of a process, each as id:name, on one line.
threads_of() {
  local task
  # A thread may end between the listing and the reading of its name.
  for task in /proc/"$1"/task/*; do printf '%s:%s ' "${task##*/}" "$({ tr -d ' ' <"$task/comm"; } 2>/dev/null)"; done
}

# CPU time of the live threads of a process, in nanoseconds.
# (Printed as a whole number: awk would print large sums with an exponent.)
cpu_ns() { cat /proc/"$1"/task/*/schedstat 2>/dev/null | awk '{sum += $1} END {printf "%.0f\n", sum}'; }

# Samples the game and the plain loop once a second for `seconds` and adds
# up both programs' CPU time over the game's quiet seconds. Prints the
# quiet seconds and the two sums in nanoseconds.
quiet_spells() {
  local game=$1 plain=$2 quiet=0 game_sum=0 plain_sum=0
  local threads game_ns plain_ns next_threads next_game_ns next_plain_ns
  threads=$(threads_of "$game"); game_ns=$(cpu_ns "$game"); plain_ns=$(cpu_ns "$plain")
  for _ in $(seq 1 "$seconds"); do
    sleep 1
    next_threads=$(threads_of "$game"); next_game_ns=$(cpu_ns "$game"); next_plain_ns=$(cpu_ns "$plain")
    if [ "$next_threads" = "$threads" ] && [[ "$threads" != *SDLAudio* ]]; then
      quiet=$((quiet + 1))
      game_sum=$((game_sum + next_game_ns - game_ns))
      plain_sum=$((plain_sum + next_plain_ns - plain_ns))
    fi
    threads=$next_threads; game_ns=$next_game_ns; plain_ns=$next_plain_ns
  done
  echo "$quiet $game_sum $plain_sum"
}

# Where each menu button is, in 320x200 picture coordinates (its centre).
button_at() {
  case $1 in
    gotroll) echo "62 148" ;;
    bangman) echo "265 148" ;;
    choochoo) echo "165 167" ;;
    chase) echo "165 183" ;;
  esac
}

# A click at picture coordinates, held for a tenth of a second so that a tick
# sees the button down.
click_at() {
  local window=$1 x=$2 y=$3
  eval "$(xdotool getwindowgeometry --shell "$window")"
  xdotool mousemove --window "$window" $((x * WIDTH / 320)) $((y * HEIGHT / 200))
  xdotool mousedown 1; sleep 0.1; xdotool mouseup 1
}

# Starts the program and brings it to `place`: past the intro to the menu,
# then into a game by its button. The pointer then rests in a corner.
reach() {
  local place=$1 window=
  for _ in $(seq 1 60); do
    window=$(xdotool search --onlyvisible --name '^Quobble$' 2>/dev/null | head -1 || true)
    [ -n "$window" ] && break
    sleep 0.5
  done
  # The yardsticks' windows open first and in the same place: the game's
  # must be on top and focused, or the keys and clicks below reach theirs.
  xdotool windowactivate --sync "$window"
  sleep 3
  # Past the intro, then the whole of the menu's greeting (10.6 s): a click
  # while Mummy greets only cuts her short.
  xdotool key space; sleep 1; xdotool key space; sleep 16
  if [ "$place" != menu ]; then
    click_at "$window" $(button_at "$place")
    sleep 12   # the announcement and the game's opening
  fi
  eval "$(xdotool getwindowgeometry --shell "$window")"
  xdotool mousemove --window "$window" $((WIDTH - 5)) 5
  sleep 2
}

session() {
  local dir; dir=$(mktemp -d)
  yardsticks "$dir"
  openbox >/dev/null 2>&1 &
  local wm=$!
  sleep 1
  "$dir/yardstick" &
  local plain=$!
  "$dir/yardstick" --block &
  local floor=$!
  local hz; hz=$(getconf CLK_TCK)
  for run in $(seq 1 "$runs"); do
    for place in $places; do
      "$program" >/dev/null 2>"$dir/stderr.txt" &
      local game=$!
      reach "$place"
      local game_before plain_before floor_before start end
      game_before=$(cpu_ticks "$game"); plain_before=$(cpu_ticks "$plain"); floor_before=$(cpu_ticks "$floor")
      start=$(date +%s.%N)
      local quiet quiet_game quiet_plain
      read -r quiet quiet_game quiet_plain < <(quiet_spells "$game" "$plain")
      local game_after plain_after floor_after
      game_after=$(cpu_ticks "$game"); plain_after=$(cpu_ticks "$plain"); floor_after=$(cpu_ticks "$floor")
      end=$(date +%s.%N)
      awk -v run="$run" -v place="$place" -v g=$((game_after - game_before)) -v p=$((plain_after - plain_before)) \
          -v f=$((floor_after - floor_before)) -v hz="$hz" -v wall="$(echo "$end - $start" | bc)" \
          -v quiet="$quiet" -v qg="$quiet_game" -v qp="$quiet_plain" 'BEGIN {
            printf "run %d  %-9s whole %.1f s: quobble %5.2f %%  plain 20 ms loop %5.2f %%  blocking floor %5.2f %%",
                   run, place ":", wall, 100 * g / hz / wall, 100 * p / hz / wall, 100 * f / hz / wall
            if (quiet > 0) printf "   quiet %2d s: quobble %5.3f %%  plain %5.3f %%\n", quiet, qg / 1e7 / quiet, qp / 1e7 / quiet
            else printf "   quiet 0 s\n" }'
      kill "$game" 2>/dev/null || true
      wait "$game" 2>/dev/null || true
    done
  done
  kill "$plain" "$floor" "$wm" 2>/dev/null || true
  wait "$plain" "$floor" 2>/dev/null || true
  rm -rf "$dir"
}

if [ "${QUOBBLE_INSIDE_XVFB:-}" = 1 ]; then
  session
else
  # Other sessions on the machine may run Xvfb too: the display number is
  # drawn at random, and -a moves on from it to a free one.
  QUOBBLE_INSIDE_XVFB=1 IDLE_RUNS="$runs" IDLE_SECONDS="$seconds" IDLE_PLACES="$places" \
    xvfb-run -a -n $((200 + RANDOM % 700)) -s "-screen 0 1280x1024x24" "$0" "$program"
fi
