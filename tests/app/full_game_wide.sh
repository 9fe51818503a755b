#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# End-to-end: the whole game of full_game.sh played again with the 3D screens at 1920 x 1080
# (resolution = 1920x1080 in a settings file of its own). The frame's size changes what is
# drawn, never what happens: the trace must equal the designed run's (FullGame's, which runs
# first) line for line. A short run then captures a race pass, which must be 1920 x 1080.
#   full_game_wide.sh VELMORA OUTDIR     (run in the data folder)
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
out=$2
config="$out-settings"
designed="$(dirname "$out")/app-full_game/trace.jsonl"
rm -rf "$config"
mkdir -p "$config/velmora"
printf 'resolution = 1920x1080\n' > "$config/velmora/velmora.conf"
bash "$here/full_game.sh" "$1" "$out" XDG_CONFIG_HOME="$config"
if [ ! -s "$designed" ]; then
  echo "no trace of the designed run at $designed (FullGame runs first)" >&2
  exit 1
fi
if ! cmp -s "$designed" "$out/trace.jsonl"; then
  echo "the trace at 1920 x 1080 differs from the designed run's:" >&2
  diff "$designed" "$out/trace.jsonl" | head -n 20 >&2
  exit 1
fi
# Pass 300 of the same game is in the first race.
bash "$here/run_game.sh" "$1" "$out/race" XDG_CONFIG_HOME="$config" \
  VELMORA_INPUT="$here/full_game.input" VELMORA_FRAMES=301 VELMORA_SEED=1 VELMORA_AUTOPILOT=1 \
  VELMORA_CAPTURE="$out/race/frames" VELMORA_CAPTURE_EVERY=300
size=$(python3 -c 'import struct, sys; print("%dx%d" % struct.unpack(">II", open(sys.argv[1], "rb").read(24)[16:24]))' "$out/race/frames/frame-000300.png")
if [ "$size" != 1920x1080 ]; then
  echo "the race capture is $size, not 1920x1080" >&2
  exit 1
fi
echo "the whole game at 1920 x 1080 gives the designed trace; a race capture is $size"
