#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# How the game tells the player about a start it cannot make or settings it does not take:
# a mesh that cannot be loaded ends it with status 1, the lines on standard output and no
# message box (under a real X display where one is at hand, the game must not wait for a
# click); no display names SDL's reason and the display variables; unknown options, bad run
# settings are named on standard error and the game plays on; --help into a pipe whose reader
# has gone ends with status 1, not a SIGPIPE death.
#   start_messages.sh VELMORA OUTDIR     (run in the data folder)
set -uo pipefail
velmora=$1
out=$2
data=$(pwd)
rm -rf "$out"
mkdir -p "$out"
status=0
fail() { echo "FAIL: $1" >&2; [ -f "${2:-}" ] && tail -n 20 "$2" >&2; status=1; }

# A data folder without the beam's mesh.
mkdir -p "$out/data/Meshes"
for folder in bitmaps WAVE courses levels; do ln -s "$data/$folder" "$out/data/$folder"; done
for mesh in "$data"/Meshes/*; do
  [ "$(basename "$mesh")" = Balken.wrl ] || ln -s "$mesh" "$out/data/Meshes/"
done
got=0
VELMORA_DATA="$out/data" VELMORA_FRAMES=5 timeout 60 "$velmora" > "$out/mesh.stdout" 2> "$out/mesh.stderr" || got=$?
[ "$got" -eq 1 ] || fail "a missing mesh: status $got, not 1" "$out/mesh.stderr"
grep -q "cannot open file" "$out/mesh.stdout" || fail "a missing mesh: the reader's line is not on standard output"
grep -q "1 of the game's meshes could not be loaded" "$out/mesh.stdout" ||
  fail "a missing mesh: the count is not on standard output" "$out/mesh.stdout"
[ -s "$out/mesh.stderr" ] && fail "a missing mesh: standard error is not quiet" "$out/mesh.stderr"
# Under X a message box would wait for a click: the game would not end by itself.
if command -v Xvfb > /dev/null; then
  display=:$((90 + $$ % 100))
  Xvfb "$display" -screen 0 1024x768x24 -nolisten tcp > /dev/null 2>&1 &
  xvfb=$!
  sleep 1
  got=0
  DISPLAY=$display SDL_VIDEODRIVER=x11 VELMORA_DATA="$out/data" timeout 30 "$velmora" \
    > "$out/mesh-x.stdout" 2> "$out/mesh-x.stderr" || got=$?
  kill "$xvfb" 2> /dev/null
  wait "$xvfb" 2> /dev/null
  [ "$got" -eq 1 ] || fail "a missing mesh under X: status $got, not 1 (124: it waited)" "$out/mesh-x.stderr"
fi

# No display: SDL's reason and the variables that lead SDL to a desktop.
got=0
env -u DISPLAY -u WAYLAND_DISPLAY SDL_VIDEODRIVER=velmora-no-such-driver "$velmora" \
  > /dev/null 2> "$out/nodisplay.stderr" || got=$?
[ "$got" -eq 1 ] || fail "no display: status $got, not 1" "$out/nodisplay.stderr"
for text in "no display: " "DISPLAY is not set" "WAYLAND_DISPLAY is not set" "Display not available"; do
  grep -qF "$text" "$out/nodisplay.stderr" || fail "no display: '$text' is not said" "$out/nodisplay.stderr"
done

# Unknown options and bad run settings: one line each, and the game plays its passes.
VELMORA_FRAMES=3 VELMORA_AUTOPILOT=yes VELMORA_INTERPOLATE=no "$velmora" --verison -h -NOVGA \
  > /dev/null 2> "$out/unknown.stderr" || fail "unknown options: the game failed" "$out/unknown.stderr"
for text in "unknown option --verison ignored" "unknown option -h ignored" \
            "VELMORA_AUTOPILOT=yes: not a whole number from 0 to 1; ignored" \
            "VELMORA_INTERPOLATE=no: not a whole number from 0 to 1; ignored"; do
  [ "$(grep -cF -- "$text" "$out/unknown.stderr")" -eq 1 ] || fail "'$text' is not said once" "$out/unknown.stderr"
done
grep -qi "novga" "$out/unknown.stderr" && fail "-NOVGA, a designed option, was named" "$out/unknown.stderr"

# The answers into a pipe whose reader has gone.
for option in --help --version --print-config; do
  { sleep 0.5; "$velmora" "$option" 2> "$out/pipe.stderr"; } | true
  got=${PIPESTATUS[0]}
  [ "$got" -eq 1 ] || fail "$option into a closed pipe: status $got, not 1 (141: SIGPIPE)" "$out/pipe.stderr"
done

[ "$status" -eq 0 ] && echo "start failures and settings not taken are told as they should be"
exit "$status"
