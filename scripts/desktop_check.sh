#!/usr/bin/env bash
# Plays the desktop program under Xvfb with a window manager and takes
# screenshots, for a look at what a player sees. Usage:
#   scripts/desktop_check.sh OUT_DIR [intro|menu|chase|idle]
# Screenshots land in OUT_DIR as PNG files; the program's exit code and CPU
# use are written to OUT_DIR/report.txt.
set -euo pipefail
cd "$(dirname "$0")/.."
out=$(realpath -m "${1:?output folder}")
scenario=${2:-menu}
program=${QUOBBLE:-build/quobble}
mkdir -p "$out"

session() {
  openbox >/dev/null 2>&1 &
  sleep 1
  # QUOBBLE may be a command with arguments, such as "wine64 Quobble.exe".
  /usr/bin/time -f "cpu %P wall %e" -o "$out/time.txt" $program 2>"$out/stderr.txt" &
  local pid=$!
  sleep 3
  shot() { import -window root "$out/$1.png"; }
  # The window's client area in screen coordinates, and a click at a frame position.
  local wid; wid=$(xdotool search --name '^Quobble$' | head -n 1)
  eval "$(xdotool getwindowgeometry --shell "$wid")"
  local scale=$((WIDTH / 320)) top=$(( (HEIGHT - 200 * WIDTH / 320) / 2 ))
  # A press held for a tenth of a second, as a hand does: the game reads the buttons once a tick.
  click() {
    xdotool mousemove --window "$wid" $(($1 * scale + scale / 2)) $((top + $2 * scale + scale / 2))
    xdotool mousedown "${3:-1}"; sleep 0.1; xdotool mouseup "${3:-1}"
  }
  shot intro
  xdotool key space; sleep 1; xdotool key space; sleep 2
  case "$scenario" in
    intro) ;;
    menu)
      sleep 11; shot menu
      xdotool key F11; sleep 2; shot fullscreen
      xdotool key F11; sleep 2; shot windowed ;;
    idle)
      sleep 12; shot menu
      # CPU time (user + system, in clock ticks) spent over 30 s idling at the menu.
      local qpid; qpid=$(pgrep -n -x quobble)
      local before after; before=$(awk '{print $14 + $15}' "/proc/$qpid/stat")
      sleep 30
      after=$(awk '{print $14 + $15}' "/proc/$qpid/stat")
      echo "idle cpu over 30 s: $(( (after - before) * 100 / $(getconf CLK_TCK) / 30 )).$(( ((after - before) * 10000 / $(getconf CLK_TCK) / 30) % 100 ))% of one core" > "$out/idle.txt"
      shot menu-after-30s ;;
    chase)
      sleep 12; shot menu
      click 160 184; sleep 8; shot chase-start
      # Guess place after place, once a second, until the game ends.
      local places=("160 30" "200 30" "242 30" "280 30" "160 70" "200 70" "242 70" "280 70" "160 110" "200 110" "242 110" "280 110")
      for i in $(seq 1 150); do
        click ${places[$((i % 12))]}
        sleep 1
        if ((i % 30 == 0)); then shot "chase-$i"; fi
      done
      shot chase-end
      click 200 50 3; sleep 3; shot chase-left ;;
  esac
  wmctrl -c Quobble || true
  sleep 2
  local code=0
  wait "$pid" || code=$?
  echo "exit code $code" > "$out/report.txt"
  cat "$out/time.txt" >> "$out/report.txt"
  if [ -f "$out/idle.txt" ]; then cat "$out/idle.txt" >> "$out/report.txt"; fi
}
if [ "${QUOBBLE_INSIDE_XVFB:-}" = 1 ]; then
  session
else
  QUOBBLE_INSIDE_XVFB=1 QUOBBLE="$program" xvfb-run -a -s "-screen 0 1280x1024x24" "$0" "$out" "$scenario"
  cat "$out/report.txt"
fi
