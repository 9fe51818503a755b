#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# End-to-end: the whole game of full_game.sh played again with the 3D screens at 1920 x 1080
# (resolution = 1920x1080 in a settings file of its own). The frame's size changes what is
# drawn, never what happens: the trace must equal the designed run's (FullGame's, which runs
# first) line for line, and the race captures are 1920 x 1080.
#   full_game_wide.sh VELMORA OUTDIR     (run in the data folder)
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
out=$2
config="$out-settings"
designed="$(dirname "$out")/app-full_game/trace.jsonl"
rm -rf "$config"
mkdir -p "$config/velmora"
printf 'resolution = 1920x1080\n' > "$config/velmora/velmora.conf"
bash "$here/full_game.sh" "$1" "$out" XDG_CONFIG_HOME="$config" VELMORA_CAPTURE_EVERY=500
if [ ! -s "$designed" ]; then
  echo "no trace of the designed run at $designed (FullGame runs first)" >&2
  exit 1
fi
if ! cmp -s "$designed" "$out/trace.jsonl"; then
  echo "the trace at 1920 x 1080 differs from the designed run's:" >&2
  diff "$designed" "$out/trace.jsonl" | head -n 20 >&2
  exit 1
fi
# Captures every 500 passes: the picture screens at 640 x 480, the races at 1920 x 1080.
sizes=$(python3 - "$out/frames" <<'PY'
import os, struct, sys
for name in sorted(os.listdir(sys.argv[1])):
    with open(os.path.join(sys.argv[1], name), "rb") as f:
        print("%dx%d" % struct.unpack(">II", f.read(24)[16:24]))
PY
)
if ! grep -qx 1920x1080 <<< "$sizes" || grep -vqxE '1920x1080|640x480' <<< "$sizes"; then
  echo "the captures are not 1920 x 1080 races and 640 x 480 pictures:" $sizes >&2
  exit 1
fi
echo "the whole game at 1920 x 1080 gives the designed trace;" \
  "$(grep -cx 1920x1080 <<< "$sizes") race captures at 1920 x 1080"
