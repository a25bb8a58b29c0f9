#!/usr/bin/env bash
# Checks the Debian package as a distribution and a parent would meet it.
# Usage: scripts/check_package.sh [BUILD_DIR]   (default build-test)
# From a build tree that is already built (scripts/test.sh's): cpack makes the
# .deb; lintian must pass it without errors or warnings; its files are unpacked
# into a scratch root, where the desktop entry and the AppStream metainfo must
# validate; then the installed program starts there with SDL's dummy video
# driver and its disk audio driver, and must find its data folder from
# /usr/games, play sound and end cleanly when asked to.
set -euo pipefail
cd "$(dirname "$0")/.."
build=$(realpath "${1:-build-test}")
scratch=$(mktemp -d)
program_pid=""
cleanup() {
  if [ -n "$program_pid" ]; then kill "$program_pid" 2>/dev/null || true; fi
  rm -rf "$scratch"
}
trap cleanup EXIT
fail() { echo "!! $*"; exit 1; }

cmake --build "$build" --target quobble_install_files >/dev/null
cpack --config "$build/CPackConfig.cmake" -B "$scratch/cpack" >"$scratch/cpack.log" 2>&1 ||
  { cat "$scratch/cpack.log"; fail "cpack failed"; }
deb=$(find "$scratch/cpack" -maxdepth 1 -name 'quobble_*.deb')
[ -n "$deb" ] || fail "cpack made no .deb"
echo "-- $(basename "$deb"): $(du -h "$deb" | cut -f1)"

# Errors and warnings fail; the tags of lower levels are not shown.
lintian --fail-on error,warning "$deb" 2> >(grep -v 'running with root privileges' >&2) || fail "lintian found errors or warnings"
echo "-- lintian: no errors, no warnings"

root="$scratch/root"
dpkg-deb -x "$deb" "$root"
for file in usr/games/quobble usr/share/quobble/data/font.png usr/share/quobble/data/LICENSE \
    usr/share/man/man6/quobble.6.gz usr/share/doc/quobble/copyright usr/share/doc/quobble/changelog.gz; do
  [ -s "$root/$file" ] || fail "the package has no $file"
done
desktop-file-validate "$root"/usr/share/applications/*.desktop
validation=$(appstreamcli validate --pedantic --no-net "$root"/usr/share/metainfo/*.metainfo.xml) ||
  fail "appstreamcli: $validation"
grep -q 'Validation was successful\.$' <<<"$validation" || fail "appstreamcli has remarks: $validation"
echo "-- desktop entry and metainfo valid"

# The intro's music starts on the first ticks: the first sample that is not
# silence shows that the installed program found its data and plays it.
audio="$scratch/audio.raw"
SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=disk SDL_DISKAUDIOFILE="$audio" \
  "$root/usr/games/quobble" >"$scratch/stdout" 2>"$scratch/stderr" &
program_pid=$!
heard=0
for _ in $(seq 1 600); do  # at most a minute, however loaded the machine
  if ! kill -0 "$program_pid" 2>/dev/null; then break; fi
  if [ -f "$audio" ] && [ "$(tr -d '\000' < "$audio" | head -c 1 | wc -c)" -gt 0 ]; then heard=1; break; fi
  sleep 0.1
done
if [ "$heard" = 0 ]; then
  cat "$scratch/stderr"
  fail "the installed program played no sound"
fi
# SDL turns SIGTERM into a request to quit, as closing the window does (not
# SIGINT: a job started in the background of a script ignores that one).
kill -TERM "$program_pid"
code=0
wait "$program_pid" || code=$?
program_pid=""
[ "$code" = 0 ] || { cat "$scratch/stderr"; fail "the installed program ended with exit code $code"; }
echo "-- the installed program started from /usr/games, played its data and ended cleanly"
